// orlu: the editor's executable. Parses the command line and runs the main window.
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <csignal>

#include "shell/dialog_prompts.h"
#include "shell/first_paint_report.h"
#include "shell/main_window.h"
#include "shell/mission_files.h"
#include "shell/program_icon.h"
#include "store/mission_store.h"
#include "vocabulary/vocabulary.h"

namespace {

void DescribeCommandLine(QCommandLineParser& parser) {
  parser.setApplicationDescription(QStringLiteral("Orlu, a mission editor for the game TIE Fighter."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The mission file (*.tie) to open."),
                               QStringLiteral("[FILE]"));
}

}  // namespace

int main(int argc, char* argv[]) {
  // A save beyond the file-size limit then fails with an error the user is shown, and leaves the
  // previous file and no temporary file, instead of ending the editor with the mission unsaved.
  std::signal(SIGXFSZ, SIG_IGN);
  QCoreApplication::setApplicationName(QStringLiteral("orlu"));
  QCoreApplication::setApplicationVersion(QLatin1String(orlu::shell::kProgramVersion));

  // --help and --version answer without a display; the window needs one.
  {
    QCoreApplication console(argc, argv);
    QCommandLineParser parser;
    DescribeCommandLine(parser);
    (void)parser.parse(console.arguments());  // Qt's own options (-platform ...) are checked below
    if (parser.isSet(QStringLiteral("help"))) parser.showHelp();
    if (parser.isSet(QStringLiteral("version"))) parser.showVersion();
  }

  QApplication application(argc, argv);
  QGuiApplication::setDesktopFileName(QStringLiteral("orlu"));
  QApplication::setWindowIcon(orlu::shell::ProgramIcon());
  QCommandLineParser parser;
  DescribeCommandLine(parser);
  parser.process(application);

  orlu::store::MissionStore store;
  orlu::vocabulary::Vocabulary vocabulary;
  orlu::shell::DialogPrompts prompts;
  orlu::shell::TXOrlu window(
      store, vocabulary, prompts,
      orlu::shell::StartOptions{orlu::shell::DefaultSettingsPath(), parser.positionalArguments()});
  // The start-up benchmark (scripts/bench) times the editor to its first paint with a mission.
  if (qEnvironmentVariableIsSet(orlu::shell::kReportFirstPaintVariable))
    new orlu::shell::FirstPaintReport(window, [&window] { return window.Activated(); });
  window.show();
  return QApplication::exec();
}
