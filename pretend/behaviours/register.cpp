/*
 * Pairs the behaviour types of this folder with text names in the registry it is given, then
 * passes that registry on for the effect types. The function keeps nothing itself, so the registry
 * holds the whole result, and no entry depends on an earlier one.
 */
#include "pretend/behaviours/register.h"

#include "platform/registry.h"
#include "pretend/behaviours/array.h"
#include "pretend/behaviours/clone.h"
#include "pretend/behaviours/drag.h"
#include "pretend/behaviours/effects_register.h"
#include "pretend/behaviours/record.h"
#include "pretend/behaviours/selection.h"
#include "pretend/behaviours/stick.h"
#include "pretend/behaviours/tap.h"
#include "pretend/behaviours/visual.h"

void RegisterBehaviourComponents(platform::ComponentRegistry& registry) {
  using namespace Orvane::Pretend;
  // The name is a literal of its own, separate from the type argument, so renaming a class does
  // not change it. A lookup by name goes on working only while the literal stays the same.
  registry.Add<PtdDraggable>("PtdDraggable");
  registry.Add<PtdDragSnapBack>("PtdDragSnapBack");
  registry.Add<PtdDragDrop>("PtdDragDrop");
  registry.Add<PtdDragCol>("PtdDragCol");
  registry.Add<PtdDragCounter>("PtdDragCounter");
  registry.Add<PtdDragCounterReceiver>("PtdDragCounterReceiver");
  registry.Add<PtdDragStay>("PtdDragStay");
  registry.Add<PtdAudioVisual>("PtdAudioVisual");
  registry.Add<PtdVisual>("PtdVisual");
  registry.Add<PtdTappable>("PtdTappable");
  registry.Add<PtdPressable>("PtdPressable");
  registry.Add<PtdTapCloneable>("PtdTapCloneable");
  registry.Add<PtdTapCloneableCore>("PtdTapCloneableCore");
  registry.Add<PtdArrayable>("PtdArrayable");
  // The two concrete strips are registered but not their base PtdSelectionStrip, which has a pure
  // virtual MakeItems and cannot be created.
  registry.Add<PtdSelection>("PtdSelection");
  registry.Add<PtdSelectionWithContainer>("PtdSelectionWithContainer");
  registry.Add<PtdSequential>("PtdSequential");
  registry.Add<PtdCounter>("PtdCounter");
  registry.Add<PtdRandomNumber>("PtdRandomNumber");
  registry.Add<PtdPuzzleable>("PtdPuzzleable");
  registry.Add<PtdRecordNumber>("PtdRecordNumber");
  registry.Add<PtdRecordString>("PtdRecordString");
  registry.Add<PtdTrackNumber>("PtdTrackNumber");
  registry.Add<PtdTrackString>("PtdTrackString");
  registry.Add<PtdSaveRecord>("PtdSaveRecord");
  registry.Add<PtdClearTemporaryRecord>("PtdClearTemporaryRecord");
  registry.Add<PtdStickable>("PtdStickable");
  registry.Add<PtdAttachable>("PtdAttachable");
  registry.Add<PtdStackable>("PtdStackable");
  registry.Add<PtdAllignable>("PtdAllignable");
  registry.Add<PtdCloneable>("PtdCloneable");
  registry.Add<PtdPoolable>("PtdPoolable");
  registry.Add<PtdStackCloner>("PtdStackCloner");
  registry.Add<PtdResourceLoadable>("PtdResourceLoadable");
  // Effect types are listed in a function of their own, so one call here covers both groups.
  RegisterEffectComponents(registry);
}
