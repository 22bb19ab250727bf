// GroupClipboard: the group that Copy Group took, whole: its decoded record and the 292 bytes of its
// record in the image, including the bytes the editor does not interpret, so that Paste Group makes
// a complete copy; and where it came from, for the status line. The same group travels to other
// windows and programs as a GroupTransfer on the system clipboard.
#pragma once

#include <filesystem>
#include <string>

#include "store/group_transfer.h"
#include "store/mission_store.h"
#include "vocabulary/naming.h"

namespace orlu::groups {

class GroupClipboard {
 public:
  // All zero at program start.
  GroupClipboard() : m_bytes{} {}

  // Takes group `index` as the store holds it; edits still on the pages are not part of it.
  void Copy(const store::MissionStore& store, int index) {
    m_record = store.Tables().GroupTable.at(static_cast<size_t>(index));
    m_bytes = store.GroupRecordBytes(index);
    m_sourceFile = store.MissionFileName();
    m_sourceIndex = index;
  }
  // Takes a group that came through the system clipboard.
  void Take(const store::GroupTransfer& transfer) {
    m_record = store::DecodeGroupRecord(transfer.Bytes);
    m_bytes = transfer.Bytes;
    m_sourceFile = transfer.SourceFile;
    m_sourceIndex = transfer.SourceIndex;
  }
  // Writes the copy over group `index`, record and bytes. References to groups the mission does not
  // have stay as they are.
  [[nodiscard]] Result<void> PasteInto(store::MissionStore& store, int index) const {
    return store.ReplaceGroupRecord(index, m_record, m_bytes);
  }
  // A new group's record over a new group's bytes.
  void Clear() {
    m_record = store::NewGroupRecord();
    m_bytes = store::NewGroupBytes();
    m_sourceFile.clear();
    m_sourceIndex = 0;
  }

  // The group for the system clipboard: the record written over its bytes, as a save would.
  [[nodiscard]] store::GroupTransfer Transfer() const {
    return {m_sourceFile, m_sourceIndex, store::EncodeGroupRecord(m_record, m_bytes)};
  }
  // Where the group came from, shown as "B1M1FM.TIE: 3 T/F Alpha": the mission's file name without
  // its folder (in the file system's encoding) and the group's label there (Latin-1 bytes).
  [[nodiscard]] std::string SourceFileName() const { return std::filesystem::path(m_sourceFile).filename().string(); }
  [[nodiscard]] std::string SourceLabel() const {
    std::string label = vocabulary::GroupLabel(m_record, m_sourceIndex);
    label.erase(0, label.find_first_not_of(' '));
    return label;
  }

  [[nodiscard]] const store::TGroupRecord& Record() const { return m_record; }
  [[nodiscard]] const store::GroupBytes& Bytes() const { return m_bytes; }

 private:
  store::TGroupRecord m_record;
  store::GroupBytes m_bytes;
  std::string m_sourceFile;
  int m_sourceIndex = 0;
};

}  // namespace orlu::groups
