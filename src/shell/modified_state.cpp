// ModifiedState: the flag and its signal.
#include "shell/modified_state.h"

namespace orlu::shell {

void ModifiedState::SetModified(bool modified) {
  m_modified = modified;
  emit modifiedChanged(modified);
}

}  // namespace orlu::shell
