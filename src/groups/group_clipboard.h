// GroupClipboard: the group that Copy Group took, whole: its decoded record and the 292 bytes of its
// record in the image, including the bytes the editor does not interpret, so that Paste Group makes
// a complete copy.
#pragma once

#include "store/mission_store.h"

namespace orlu::groups {

class GroupClipboard {
 public:
  // All zero at program start.
  GroupClipboard() : m_bytes{} {}

  // Takes group `index` as the store holds it; edits still on the pages are not part of it.
  void Copy(const store::MissionStore& store, int index) {
    m_record = store.Tables().GroupTable.at(static_cast<size_t>(index));
    m_bytes = store.GroupRecordBytes(index);
  }
  // Writes the copy over group `index`, record and bytes.
  [[nodiscard]] Result<void> PasteInto(store::MissionStore& store, int index) const {
    return store.ReplaceGroupRecord(index, m_record, m_bytes);
  }
  // A new group's record over a new group's bytes.
  void Clear() {
    m_record = store::NewGroupRecord();
    m_bytes = store::NewGroupBytes();
  }

  [[nodiscard]] const store::TGroupRecord& Record() const { return m_record; }
  [[nodiscard]] const store::GroupBytes& Bytes() const { return m_bytes; }

 private:
  store::TGroupRecord m_record;
  store::GroupBytes m_bytes;
};

}  // namespace orlu::groups
