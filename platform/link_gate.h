// The grown-up gate in front of every link that leaves the game: the runtime's only link opener. A link of an
// allowed scheme first shows a panel with a question a small child cannot answer (a multiplication, four
// choices, and a close button); only the right answer hands the link to the backend's opener, once.
#pragma once

#include <memory>
#include <string>

#include "platform/handle.h"
#include "platform/links.h"

namespace platform {

class Node;

class LinkGate : public ILinkOpener {
 public:
  static constexpr int kChoices = 4;

  explicit LinkGate(std::unique_ptr<ILinkOpener> opener) : m_opener(std::move(opener)) {}
  ~LinkGate() override;

  // Shows the gate for an allowed link; true when the gate now waits for an answer. A link of another scheme,
  // or a second link while the gate is open, is refused.
  bool Open(const std::string& url) override;
  // The grown-up's choice (0..3): the right one opens the link, any other closes the gate and opens nothing.
  void Answer(int choice);
  // Closes the gate without opening anything.
  void Close();

  bool IsOpen() const;
  const std::string& PendingLink() const { return m_pending; }
  int CorrectChoice() const { return m_correct; }
  int ChoiceValue(int choice) const { return choice >= 0 && choice < kChoices ? m_values[choice] : 0; }
  // The backend's opener, which only the gate calls.
  ILinkOpener& Backend() { return *m_opener; }

 private:
  void BuildPanel();
  void Dismiss();

  std::unique_ptr<ILinkOpener> m_opener;
  Ref<Node> m_panel;
  std::string m_pending;
  int m_left = 0;
  int m_right = 0;
  int m_values[kChoices] = {};
  int m_correct = -1;
};

}  // namespace platform
