// The edits the recovery tests make, one on every page: through the mission document as the pages
// make them, and the same edits made by the core alone for the bytes a save of them gives.
#pragma once

#include <QLineEdit>
#include <QString>
#include <cstdint>
#include <vector>

#include "shell/mission_document.h"
#include "store/mission_store.h"

namespace orlu::test {

inline Result<void> InsertFirstGroup(store::MissionStore& s) {
  s.SetCurrentGroup(0);
  return s.InsertGroupRecord();
}
inline Result<void> InsertFirstMessage(store::MissionStore& s) { return s.InsertMessageRecord(0); }
inline void NameGroup(store::TGroupRecord& g) { g.Name = "Recovered"; }
inline void FlipGoalSet(store::MissionTables& t) { t.GlobalGoalAnd[0] = !t.GlobalGoalAnd[0]; }
inline void WordMessage(store::TMessageRecord& m) { m.Text = "Hold position"; }
inline void SetBriefingLength(store::MissionTables& t) {
  t.RunningTime = 1234;
  t.RunningTimeSet = true;
}
// Typed last and left pending: the copy takes it once it has been still.
inline void TypeCompletion(store::MissionTables& t) { t.CompletionTexts[1] = "Typed and pending"; }

// Every edit through the document; `field` plays the text field typed into.
inline void EditEveryPage(shell::MissionDocument& document, QLineEdit& field) {
  using Kind = shell::DocumentChange::Kind;
  (void)document.Command({Kind::Structure}, QStringLiteral("Insert Group"), InsertFirstGroup);
  document.EditGroup(0, QStringLiteral("Name"), NameGroup);
  document.Edit({Kind::GoalSets}, QStringLiteral("Goals"), FlipGoalSet);
  (void)document.Command({Kind::Structure}, QStringLiteral("Insert Message"), InsertFirstMessage);
  document.EditMessage(0, QStringLiteral("Message Text"), WordMessage);
  document.Edit({Kind::Briefing}, QStringLiteral("Length"), SetBriefingLength);
  document.Type(&field, {Kind::CompletionTexts}, QStringLiteral("Completion"), TypeCompletion);
}

// The bytes a save of the same edits made by the core gives, from the mission file `bytes`.
inline std::vector<uint8_t> CoreEditedBytes(const std::vector<uint8_t>& bytes) {
  store::MissionStore s;
  if (!s.LoadMissionBytes(bytes, "EDITED.TIE") || !InsertFirstGroup(s)) return {};
  NameGroup(s.Tables().GroupTable[0]);
  FlipGoalSet(s.Tables());
  if (!InsertFirstMessage(s)) return {};
  WordMessage(s.Tables().MessageTable[0]);
  SetBriefingLength(s.Tables());
  TypeCompletion(s.Tables());
  if (!s.BuildImage()) return {};
  const auto& image = s.Image().bytes();
  return {image.begin(), image.begin() + s.ImageSize()};
}

}  // namespace orlu::test
