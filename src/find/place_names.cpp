// Naming the places of a mission for the Find and References windows.
#include "find/place_names.h"

#include <QStringList>

#include "vocabulary/naming.h"

namespace orlu::find {
namespace {

QString GroupOf(const store::MissionTables& tables, int k) {
  return QString::fromLatin1(vocabulary::GroupLabel(tables, k)).trimmed();  // as the group list labels it, unpadded
}

}  // namespace

// Gives the line shown in the Find window and in its refusal message. Group places start with the
// group's label, the others with a number.
QString TextPlaceName(const store::MissionTables& tables, const store::TextPlace& place) {
  using Kind = store::TextPlace::Kind;
  // Counted from 1 for display, so index 0 is "Message 1". The briefing tags and strings below use
  // the plain index instead.
  const int n = place.index + 1;
  switch (place.kind) {
    case Kind::GroupName:
      return GroupOf(tables, place.index) + QStringLiteral(": Name");
    case Kind::GroupCargo:
      return GroupOf(tables, place.index) + QStringLiteral(": Cargo");
    case Kind::GroupSpecialCargo:
      return GroupOf(tables, place.index) + QStringLiteral(": Special cargo");
    case Kind::MessageText:
      return QStringLiteral("Message %1").arg(n);
    case Kind::CompletionText:
      return QStringLiteral("Completion text %1").arg(n);
    case Kind::FactionName:
      return QStringLiteral("Faction name %1").arg(n);
    // The Tags and Messages tabs number their rows from 0.
    case Kind::BriefingTag:
      return QStringLiteral("Briefing tag %1").arg(place.index);
    case Kind::BriefingString:
      return QStringLiteral("Briefing string %1").arg(place.index);
    case Kind::QuestionText:
      return QStringLiteral("Question %1").arg(n);
  }
  return {};
}

// The kind decides what owner and slot mean. Only the trigger, order and mothership kinds that
// belong to a group end with the group's label.
QString ReferenceName(const store::MissionTables& tables, const store::GroupReference& reference) {
  using Kind = store::GroupReference::Kind;
  const QString of = QStringLiteral(" of ") + GroupOf(tables, reference.owner);
  switch (reference.kind) {
    case Kind::ArrivalTrigger:
      return QStringLiteral("arrival trigger %1").arg(reference.slot + 1) + of;
    case Kind::DepartureTrigger:
      return QStringLiteral("departure trigger") + of;
    case Kind::OrderTarget:
      // The slot counts through the targets two to an order: slot 0 is order 1 target 1, and slot
      // 5 is order 3 target 2.
      return QStringLiteral("order %1 target %2").arg(reference.slot / 2 + 1).arg(reference.slot % 2 + 1) + of;
    case Kind::ArrivalMothership:
      return QStringLiteral("arrival mothership") + of;
    case Kind::DepartureMothership:
      return QStringLiteral("departure mothership") + of;
    case Kind::MessageTrigger:
      return QStringLiteral("trigger %1 of message %2").arg(reference.slot + 1).arg(reference.owner + 1);
    case Kind::GoalTrigger: {
      static const char* const kSets[] = {"primary", "secondary", "bonus"};
      // Owner 0 is the primary set, 1 the secondary and 2 the bonus; the remainder keeps the index
      // within the three names.
      return QStringLiteral("trigger %1 of the %2 goals")
          .arg(reference.slot + 1)
          .arg(QLatin1String(kSets[reference.owner % 3]));
    }
    case Kind::Highlight:
      return QStringLiteral("briefing event %1 (Highlight)").arg(reference.owner + 1);
  }
  return {};
}

namespace {

// "4 places: arrival trigger 1 of 5 T/B Beta, ..." naming the first few.
QString NamedPlaces(const store::MissionTables& tables, const std::vector<store::GroupReference>& references) {
  constexpr size_t kNamed = 3;
  QStringList named;
  // Stops at three names to keep the question short. The count in front still covers all
  // references, so four of them read "4 places: " with three names and ", ...".
  for (size_t i = 0; i < references.size() && i < kNamed; ++i) named << ReferenceName(tables, references[i]);
  QString list = named.join(QStringLiteral(", "));
  if (references.size() > kNamed) list += QStringLiteral(", ...");
  const int count = static_cast<int>(references.size());
  // The list is inserted last, so a percent sign followed by a digit in a group's name is not
  // taken for a marker by a later arg().
  return QStringLiteral("%1 %2: %3")
      .arg(count)
      .arg(count == 1 ? QStringLiteral("place") : QStringLiteral("places"))
      .arg(list);
}

}  // namespace

QString DeletionQuestion(const store::MissionTables& tables, int k,
                         const std::vector<store::GroupReference>& references) {
  // Both texts go into a single arg() call, which fills the markers in one pass; chained calls
  // could replace a "%2" that came from the group's label.
  return QStringLiteral("%1 is named by %2. Delete it?").arg(GroupOf(tables, k), NamedPlaces(tables, references));
}

QString GroupsDeletionQuestion(const store::MissionTables& tables, int groups,
                               const std::vector<store::GroupReference>& references) {
  // The wording is plural whatever the number, so it suits two groups or more; DeletionQuestion
  // words the case of one. Here too the number goes in before the free text.
  return QStringLiteral("%1 groups are named by %2. Delete them?").arg(groups).arg(NamedPlaces(tables, references));
}

}  // namespace orlu::find
