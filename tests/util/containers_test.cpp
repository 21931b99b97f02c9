/*
 * Exercises the component list, the string-keyed dictionary, the list helpers and the node walk
 * with small hand-checked inputs. The list and dictionary tests build up one container and check
 * it after each change, so later expectations depend on earlier calls. Two platform generators
 * with equal seeds serve to detect whether a shuffle consumed random numbers. The walk tests share
 * one tree and one name list, which is cleared between walks because the callbacks append to it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/node.h"
#include "util/containers.h"

using Orvane::ListExt;
using Orvane::NodeExt;
using Orvane::Generic::CComponentable;
using Orvane::Generic::CDictionaryable;
using Orvane::Generic::IKeyValueItem;

namespace {

// The virtual destructor makes the hierarchy polymorphic, so an object's real kind can be found
// through a Base pointer, and it lets a shared_ptr<Base> destroy a Beta properly.
struct Base {
  virtual ~Base() = default;
};
struct Alpha : Base {};
struct Beta : Base {};

// Smallest concrete key and value pair. The key is moved into the member and Key() hands out a
// copy.
struct Item : IKeyValueItem<int> {
  Item(std::string k, int v) : key(std::move(k)), value(v) {}
  std::string Key() const override { return key; }
  int Value() const override { return value; }
  std::string key;
  int value;
};

}  // namespace

TEST(CComponentable, DuplicatesAndLookupsByKind) {
  Alpha a1, a2;
  Beta b;
  // False makes the container refuse an element it already holds. The elements are raw pointers to
  // locals, so nothing is owned here.
  CComponentable<Base*> unique(false);
  EXPECT_TRUE(unique.AddComponent(&a1));
  EXPECT_FALSE(unique.AddComponent(&a1));
  unique.AddComponents({&b, &a2, &b});
  // Insertion order is kept and the second &b of the batch is dropped, leaving three entries.
  EXPECT_EQ((std::vector<Base*>{&a1, &b, &a2}), unique.Components());
  EXPECT_EQ(&a1, unique.GetComponent<Alpha>());
  EXPECT_EQ(&b, unique.GetComponent<Beta>());
  EXPECT_EQ((std::vector<Alpha*>{&a1, &a2}), unique.GetComponents<Alpha>());
  EXPECT_TRUE(unique.RemoveComponent(&a1));
  EXPECT_FALSE(unique.RemoveComponent(&a1));
  // With a1 gone, the lookup moves on to a2, the next Alpha in the list.
  EXPECT_EQ(&a2, unique.GetComponent<Alpha>());

  // True accepts repeats, so the same pointer is stored twice and Components() reports 2.
  CComponentable<std::shared_ptr<Base>> shared(true);
  auto s = std::make_shared<Beta>();
  EXPECT_TRUE(shared.AddComponent(s));
  EXPECT_TRUE(shared.AddComponent(s));
  EXPECT_EQ(2u, shared.Components().size());
  EXPECT_EQ(nullptr, shared.GetComponent<Alpha>());
  EXPECT_EQ(1u, shared.GetComponents<Beta>().size()) << "the kind lookup is a set";
}

TEST(CDictionaryable, FirstEntryOfAKeyIsKept) {
  CDictionaryable<int> dict;
  EXPECT_TRUE(dict.AddItem(Item("apple", 1)));
  EXPECT_FALSE(dict.AddItem(Item("apple", 2)));
  EXPECT_TRUE(dict.AddItem(Item("Apple", 3))) << "keys are exact";
  // ASSERT rather than EXPECT, because the next line dereferences the result.
  ASSERT_NE(nullptr, dict.GetItem("apple"));
  EXPECT_EQ(1, *dict.GetItem("apple"));
  EXPECT_EQ(nullptr, dict.GetItem("pear"));
  // Two entries remain from three adds: "apple" and "Apple". The refused one left the value 1
  // untouched.
  EXPECT_EQ(2u, dict.Count());
}

TEST(ListExt, ShuffleIsAPermutationAndLeavesShortListsAlone) {
  std::vector<int> one{42};
  ListExt::Shuffle(one);
  EXPECT_EQ(std::vector<int>{42}, one);
  std::vector<int> none;
  ListExt::Shuffle(none);
  EXPECT_TRUE(none.empty());

  // A single-element list never touches the generator.
  platform::RandomGenerator random(7);
  // Same seed as random, so both yield the same next number as long as the shuffle drew nothing
  // from random.
  platform::RandomGenerator reference(7);
  ListExt::Shuffle(one, random);
  EXPECT_EQ(reference.NextU64(), random.NextU64());

  std::vector<int> many{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  ListExt::Shuffle(many);
  std::vector<int> sorted = many;
  // Sorting removes the random order, so the check holds for whatever permutation came out and
  // fails if a value was lost or duplicated.
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), sorted);
}

TEST(ListExt, CompareAndTransform) {
  EXPECT_TRUE(ListExt::IsEqual<int>({1, 2}, {1, 2}));
  EXPECT_FALSE(ListExt::IsEqual<int>({1, 2}, {2, 1}));
  // With false the order of the wanted values does not matter, so {3, 1} is found in {1, 2, 3}.
  // With true the same pair of lists is rejected.
  EXPECT_TRUE(ListExt::IsContain<int>({1, 2, 3}, {3, 1}, false));
  EXPECT_FALSE(ListExt::IsContain<int>({1, 2, 3}, {3, 1}, true));
  EXPECT_FALSE(ListExt::IsContain<int>({1, 2}, {4}, false));

  int x = 5;
  // The first non-null element is returned, and a list holding nothing but nulls gives null back.
  EXPECT_EQ(&x, ListExt::GetNullable<int*>({nullptr, &x, nullptr}));
  EXPECT_EQ(nullptr, ListExt::GetNullable<int*>({nullptr}));
  EXPECT_EQ(std::optional<int>(3), ListExt::GetNullable<std::optional<int>>({std::nullopt, 3}));

  const std::vector<int> list{1, 2, 3};
  EXPECT_EQ((std::vector<std::string>{"1", "2", "3"}), ListExt::Map(list, [](int v) { return std::to_string(v); }));
  // The fold runs left to right from the seed: "0", "01", "012", "0123".
  EXPECT_EQ(std::string("0123"), ListExt::Fold(list, std::string("0"), [](std::string acc, int v) { return acc + std::to_string(v); }));
  std::vector<int> indices;
  // The callback gets the value and its zero-based index, so the second element gives 2 * 10 + 1 =
  // 21.
  ListExt::Loop(list, [&](int v, int i) { indices.push_back(v * 10 + i); });
  EXPECT_EQ((std::vector<int>{10, 21, 32}), indices);

  std::vector<int> swapped{1, 2, 3};
  ListExt::Swap(swapped, 0, 2);
  // Index 9 lies outside the three elements, so this call must leave the list as the first swap
  // made it.
  ListExt::Swap(swapped, 0, 9);
  EXPECT_EQ((std::vector<int>{3, 2, 1}), swapped);
}

TEST(NodeExt, IterateChildrenPreOrderWithPredicate) {
  auto root = platform::Node::Create("root");
  auto* a = root->AddChild(platform::Node::Create("a"));
  // AddChild returns the added node, which lets the chain hang a1x below a1.
  a->AddChild(platform::Node::Create("a1"))->AddChild(platform::Node::Create("a1x"));
  a->AddChild(platform::Node::Create("a2"));
  auto* b = root->AddChild(platform::Node::Create("b"));
  // An inactive node is still visited, and so are its children: b and b1 both appear in the first
  // walk.
  b->SetActive(false);
  b->AddChild(platform::Node::Create("b1"));

  std::vector<std::string> seen;
  NodeExt::IterateChildren(*root, [&](platform::Node& n) {
    seen.push_back(n.Name());
    return true;
  });
  EXPECT_EQ((std::vector<std::string>{"a", "a1", "a1x", "a2", "b", "b1"}), seen);

  seen.clear();
  // Returning false keeps the walk out of that node's children but does not end it, so b is still
  // reached after a.
  NodeExt::IterateChildren(*root, [&](platform::Node& n) {
    seen.push_back(n.Name());
    return false;
  });
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), seen);

  // Moving a child away during the walk neither skips nor repeats its siblings.
  seen.clear();
  NodeExt::IterateChildren(*a, [&](platform::Node& n) {
    seen.push_back(n.Name());
    if (n.Name() == "a1") n.SetParent(b, false);
    return false;
  });
  EXPECT_EQ((std::vector<std::string>{"a1", "a2"}), seen);
}
