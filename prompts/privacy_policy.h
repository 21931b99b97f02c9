// The first-start privacy panel: an engine system whose node is the panel, asking to accept the privacy
// policy and the terms of service, with its persister ("privacypolicy.txt").
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kernel/system.h"
#include "platform/component.h"
#include "platform/components/groups.h"
#include "platform/fields.h"
#include "pretend/runtime/system.h"
#include "serialization/persister.h"
#include "tween/chainer.h"
#include "util/timer.h"

namespace PrivacyPolicy {

struct PrivacyPolicyPersisterData {
  bool m_firstStart = true;  // false once the user has accepted
  void ResetData() { m_firstStart = true; }
  template <class V>
  void Members(V& v) {
    v("m_firstStart", m_firstStart);
  }
};

class PrivacyPolicyPersister : public platform::Component,
                               public Orvane::Serialization::IPersister<PrivacyPolicyPersisterData> {
 public:
  static constexpr const char* kFileName = "privacypolicy.txt";

  void Init(Orvane::Serialization::IDataSerializer& serializer) override;
  // The common save leaves this file alone; only accepting writes it.
  void Save(Orvane::Serialization::IDataSerializer& serializer) override { (void)serializer; }
  void Reset(Orvane::Serialization::IDataSerializer& serializer) override { (void)serializer; }
  void StartPersister(Orvane::Serialization::GamePersisters& persisters) override { (void)persisters; }
  // Writes the file now.
  void Save();

  bool FirstStart() const { return m_data.m_firstStart; }
  void SetFirstStart(bool v) { m_data.m_firstStart = v; }
  std::string GetPath() const { return kFileName; }

 private:
  PrivacyPolicyPersisterData m_data;
  Orvane::Serialization::IDataSerializer* m_dataSerializer = nullptr;
};

class PrivacyPolicyManager : public platform::Component, public Orvane::Core::ISystem {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void InitSystem() override {}
  void StartSystem(Orvane::Core::OrvEngine* gameEngine) override;
  void UpdateSystem(float dt) override;
  void OnChangeScene(int index) override { (void)index; }

  // Bound to the panel's buttons, each given the pressed button's image node.
  void OnButtonPressed(platform::Node* clickedImage);
  void OnButtonUnpressed(platform::Node* clickedImage);
  void PPClick(platform::Node* clickedImage);
  void TOSClick(platform::Node* clickedImage);
  void AcceptClick(platform::Node* clickedImage);

  bool IsLocked() const { return m_lockButton; }
  bool IsOpen() const;

  std::string m_privacyPolicyURL;
  std::string m_termsOfServiceURL;
  float m_appearDelay = 0.5f;  // seconds before the panel fades in
  platform::Ref<platform::AlphaGroup> m_content;

 private:
  void Play(const std::string& id, std::function<void()> onComplete);

  platform::Ref<Orvane::Pretend::PtdSystem> m_system;
  platform::Ref<PrivacyPolicyPersister> m_persister;
  std::optional<Orvane::Chrono::Timer> m_appearTimer;
  std::unique_ptr<Orvane::Tween::CTweenChainer> m_tweener;
  bool m_lockButton = false;
  bool m_dropTweener = false;
};

}  // namespace PrivacyPolicy
