// MissionStore: the one mission the editor holds, as its file image and as decoded tables, with
// reading, writing, group and message insertion and deletion, and the contents of a new mission.
//
// Writing is faithful: a field is written into the image only when its decoded value differs from
// what the image's bytes for it decode to now, so a mission loaded and saved without edits comes
// back byte for byte and an edit changes only the bytes it must.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "store/layout.h"
#include "store/mission_image.h"
#include "store/mission_types.h"
#include "store/result.h"

namespace orlu::store {

inline constexpr const char* kUntitled = "[untitled]";

using GroupBytes = std::array<uint8_t, layout::group::kSize>;

// The built-in record of every new flight group.
[[nodiscard]] const TGroupRecord& NewGroupRecord();
// The image bytes of a group the editor creates: zero, but byte 16 of each order is 1.
[[nodiscard]] GroupBytes NewGroupBytes();
// The decoded record of a group's 292 record bytes, as a load decodes it.
[[nodiscard]] TGroupRecord DecodeGroupRecord(const GroupBytes& bytes);
// The record written over `base` as a save writes it: a field is written only where it differs
// from what its bytes decode to, so the bytes the editor does not interpret stay as they are.
[[nodiscard]] GroupBytes EncodeGroupRecord(const TGroupRecord& record, const GroupBytes& base);
// An empty message record.
[[nodiscard]] const TMessageRecord& NewMessageRecord();
// The default question texts of a new mission.
[[nodiscard]] const std::array<std::string, layout::kQuestionCount>& DefaultQuestionTexts();

// The whole mission as the store holds it at one moment: the decoded tables, every byte of the
// image, its size and the current group. Taking one and restoring it give back exactly that
// mission, bytes the editor does not interpret included; the undo history is a list of them.
struct MissionSnapshot {
  MissionTables tables;
  std::unique_ptr<TMissionImage::Bytes> image;
  int imageSize = 0;
  bool tailLost = false;
  int currentGroup = -1;

  // The same mission: tables, image and size (the current group is where the user is, not content).
  [[nodiscard]] bool SameMission(const MissionSnapshot& other) const;
  [[nodiscard]] MissionSnapshot Copy() const;
};

// A changed text longer than its typed limit (layout::kMessageTextLimit and the like).
struct TextLimitFault {
  enum class Field { MessageText, CompletionText, FactionName };
  Field field = Field::MessageText;
  int index = 0;   // the message, completion line or faction
  int length = 0;  // characters of the refused text
  int limit = 0;
  bool operator==(const TextLimitFault&) const = default;
};

// "Range check error: in-flight message 4 has 70 characters, at most 63" (numbers from 1).
[[nodiscard]] std::string DescribeTextFault(const TextLimitFault& fault);

class MissionStore {
 public:
  MissionStore();  // a new mission built over a zero image (NewMission), CurrentGroup -1

  [[nodiscard]] MissionTables& Tables() { return *m_tables; }
  [[nodiscard]] const MissionTables& Tables() const { return *m_tables; }
  [[nodiscard]] const TMissionImage& Image() const { return m_image; }
  // The length of the mission as the image holds it.
  [[nodiscard]] int ImageSize() const { return m_imageSize; }

  [[nodiscard]] const std::string& MissionFileName() const { return m_fileName; }
  void SetMissionFileName(std::string name) { m_fileName = std::move(name); }
  [[nodiscard]] int CurrentGroup() const { return m_currentGroup; }
  void SetCurrentGroup(int group) { m_currentGroup = group; }

  // Reads the file and decodes it. On failure nothing of the store changes.
  [[nodiscard]] Result<void> LoadMissionFile(const std::string& fileName);
  // As LoadMissionFile, from bytes already in memory.
  [[nodiscard]] Result<void> LoadMissionBytes(std::span<const uint8_t> bytes, const std::string& fileName);

  // The length the next save writes.
  [[nodiscard]] int ComputeMissionSize() const;
  // Encodes the decoded tables into the image. Every limit is checked first, so a failure writes
  // no byte of the image.
  [[nodiscard]] Result<void> BuildImage();
  // The first message text, completion text or faction name of `tables` that is longer than its
  // typed limit and differs from the text the image stores in its place (records mapped by index
  // over the store's current counts; a record past them stores an empty text). BuildImage refuses
  // a mission with such a text; callers ask first to name the fault their own way.
  [[nodiscard]] std::optional<TextLimitFault> FindOverlongText(const MissionTables& tables) const;

  // The whole text of briefing tag i or briefing string i (0-31) as the image stores it, up to its
  // first zero byte, while the decoded value (cut to 32 or 128 characters) is unchanged; otherwise
  // the decoded value. A row shows this; the writer keeps the stored bytes while the value is unchanged.
  [[nodiscard]] std::string WholeBriefingTag(int i) const;
  [[nodiscard]] std::string WholeBriefingString(int i) const;

  // BuildImage, then an atomic write of ImageSize bytes to MissionFileName.
  [[nodiscard]] Result<void> SaveMissionFile();

  // Whether one more group or message may be inserted: "Range check error" when the table is
  // full (51 groups, 20 messages) or the mission would pass 32001 bytes with the new record. The
  // insertions check this first; the pages may ask before they store anything.
  [[nodiscard]] Result<void> CheckGroupInsertion() const;
  [[nodiscard]] Result<void> CheckMessageInsertion() const;

  // Inserts NewGroupRecord at CurrentGroup (appends when it is -1 or there are no groups).
  // Refused as CheckGroupInsertion says, changing nothing.
  [[nodiscard]] Result<void> InsertGroupRecord();
  // Deletes the group at CurrentGroup; nothing happens outside a valid current group.
  void DeleteGroupRecord();
  // A group's 292 record bytes as the image holds them.
  [[nodiscard]] GroupBytes GroupRecordBytes(int index) const;
  // Replaces a group's decoded record and its record bytes (the group clipboard's paste).
  [[nodiscard]] Result<void> ReplaceGroupRecord(int index, const TGroupRecord& record, const GroupBytes& bytes);

  // Moves the image after message p by d = +90 or -90 bytes, so that the sections after the
  // message area keep their bytes. Opened bytes are zero.
  void MessageImageShift(int p, int d);
  // Inserts NewMessageRecord at slot p (0..MessageCount), or removes message p, with the image
  // shifted. Insertion is refused as CheckMessageInsertion says, or for p out of range.
  [[nodiscard]] Result<void> InsertMessageRecord(int p);
  void DeleteMessageRecord(int p);
  // Moves message `from` to place `to` (both below MessageCount), the messages between moving one
  // place towards `from`; the message's 90 record bytes in the image move with it.
  [[nodiscard]] Result<void> MoveMessageRecord(int from, int to);

  // The mission as it stands, and the mission of an earlier snapshot back in its place (file name
  // kept).
  [[nodiscard]] MissionSnapshot TakeSnapshot() const;
  void RestoreSnapshot(const MissionSnapshot& snapshot);

  // The new-mission contents: a zero image holding the defaults, "[untitled]", all three goal sets OR.
  void NewMission();

 private:
  struct TextPlan;
  // How the text area will be written: which counted texts keep their stored bytes.
  [[nodiscard]] TextPlan PlanTextArea() const;
  // Lays the text area out from `start` as the plan says.
  void WriteTextArea(const TextPlan& plan, int start);
  [[nodiscard]] std::string WholeCountedText(int index) const;
  // The briefing length derived from changed events and the stored length.
  [[nodiscard]] uint16_t DerivedRunningTime(std::span<const TBriefingEvent> events) const;
  // The one insertion rule: room in the table and in the image for a record of `recordSize` bytes.
  [[nodiscard]] Result<void> CheckInsertion(int count, int capacity, int recordSize) const;

  std::unique_ptr<MissionTables> m_tables;
  // The tables of the mission before, into which the next load decodes, keeping their text
  // buffers; made at the first load.
  std::unique_ptr<MissionTables> m_spare;
  TMissionImage m_image;
  TMissionImage m_scratch;  // a load reads here and swaps on success
  int m_imageSize = 0;
  std::string m_fileName = kUntitled;
  int m_currentGroup = -1;
  // Set when an insertion pushed bytes past the image's end: the text area no longer decodes.
  bool m_tailLost = false;
};

}  // namespace orlu::store
