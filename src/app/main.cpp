// orlu: the editor's executable. Parses the command line and runs the main window.
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <csignal>
#include <thread>

#ifdef ORLU_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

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

// Reads the system's font configuration (every configuration file and font cache, a good part of
// the start-up) on a thread of its own while the application connects to the display; Qt's font
// database then finds it read. Fontconfig loads its configuration once, safely from any thread.
class FontConfigurationReader {
 public:
#ifdef ORLU_HAVE_FONTCONFIG
  FontConfigurationReader() : m_thread([] { (void)FcInit(); }) {}
  ~FontConfigurationReader() { Wait(); }
  void Wait() {
    if (m_thread.joinable()) m_thread.join();
  }

 private:
  std::thread m_thread;
#else
  void Wait() {}
#endif
};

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

  FontConfigurationReader fontConfiguration;
  QApplication application(argc, argv);
  QGuiApplication::setDesktopFileName(QStringLiteral("orlu"));
  QApplication::setWindowIcon(orlu::shell::ProgramIcon());
  QCommandLineParser parser;
  DescribeCommandLine(parser);
  parser.process(application);

  fontConfiguration.Wait();  // before the window asks for its first font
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
