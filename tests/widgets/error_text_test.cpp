// Error texts reach the window through one function: a file name reads as the system names files,
// a quoted mission text as the mission's Latin-1 bytes, in the message box and the status line alike.
#include <gtest/gtest.h>

#include <QString>

#include "store/result.h"
#include "widgets/latin1.h"

namespace {

TEST(ErrorText, AFileNameReadsAsTheSystemNamesFilesAndAMissionTextAsLatin1) {
  struct Case {
    const char* name;
    orlu::Error error;
    QString shown;
  };
  const Case cases[] = {
      {"a file name with a letter beyond ASCII", orlu::Error{"Is a directory", "Caf\xc3\xa9.tie"},
       QStringLiteral("Is a directory: Caf\u00e9.tie")},
      {"a mission text in Latin-1", orlu::Error{"Range check error", "message 'Caf\xe9' is too long"},
       QStringLiteral("Range check error: message 'Caf\u00e9' is too long")},
      {"plain ASCII", orlu::Error{"File not found", "A.TIE"}, QStringLiteral("File not found: A.TIE")},
  };
  for (const Case& c : cases) EXPECT_EQ(orlu::shell::ErrorText(c.error), c.shown) << c.name;
}

}  // namespace
