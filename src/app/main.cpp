// orlu: the editor's executable. Parses the command line and runs the main window.
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <latch>
#include <thread>

#ifdef ORLU_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include "orlu_version.h"
#include "shell/dialog_prompts.h"
#include "shell/editor_font.h"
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

// Whether Qt can be expected to find a window system: without one QApplication aborts with a
// message about plugins. A platform named explicitly (QT_QPA_PLATFORM, -platform; the tests use
// offscreen) is left to Qt.
bool HasGraphicalSession(int argc, char* argv[]) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return true;
  }
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) return true;
  return false;
#else
  (void)argc;
  (void)argv;
  return true;
#endif
}

// Reads the system's font configuration (every configuration file and font cache, a good part of
// the start-up) on a thread of its own while the application connects to the display, then, once
// the application is there, fills Qt's font database and finds what the window's own fonts fall
// back to (none of their families is usually installed) while the window builds its menus and
// toolbar. Fontconfig and Qt's font database may be used from any thread; the fonts found stay
// in Qt's caches for the window.
class FontLookAhead {
 public:
  FontLookAhead()
      : m_thread([this] {
#ifdef ORLU_HAVE_FONTCONFIG
          (void)FcInit();
#endif
          m_applicationReady.wait();
          if (!m_lookUp) return;
          (void)QFontDatabase::families();
          for (const QFont& font :
               {orlu::shell::NotebookTabFont(), orlu::shell::GroupListFont(), orlu::shell::PageTabFont()})
            (void)QFontInfo(font).family();
        }) {
  }
  FontLookAhead(const FontLookAhead&) = delete;
  FontLookAhead& operator=(const FontLookAhead&) = delete;
  ~FontLookAhead() {
    if (!m_released) {
      m_lookUp = false;
      m_applicationReady.count_down();
    }
    Wait();
  }

  // Done with the look-up; called while the application still exists.
  void Wait() {
    if (m_thread.joinable()) m_thread.join();
  }

  // The application exists: Qt's font database may be used.
  void ApplicationReady() {
    m_released = true;
    m_applicationReady.count_down();
  }

 private:
  std::latch m_applicationReady{1};
  bool m_released = false;
  bool m_lookUp = true;  // written before the latch is released, read after
  std::thread m_thread;
};

}  // namespace

int main(int argc, char* argv[]) {
  // A save beyond the file-size limit then fails with an error the user is shown, and leaves the
  // previous file and no temporary file, instead of ending the editor with the mission unsaved.
  std::signal(SIGXFSZ, SIG_IGN);
  QCoreApplication::setApplicationName(QStringLiteral("orlu"));
  QCoreApplication::setApplicationVersion(QStringLiteral(ORLU_VERSION));

  // --help and --version answer without a display; the window needs one.
  {
    QCoreApplication console(argc, argv);
    QCommandLineParser parser;
    DescribeCommandLine(parser);
    (void)parser.parse(console.arguments());  // Qt's own options (-platform ...) are checked below
    if (parser.isSet(QStringLiteral("help"))) parser.showHelp();
    if (parser.isSet(QStringLiteral("version"))) parser.showVersion();
  }
  if (!HasGraphicalSession(argc, argv)) {
    std::fputs("orlu: needs a graphical session (neither DISPLAY nor WAYLAND_DISPLAY is set)\n", stderr);
    return EXIT_FAILURE;
  }

  FontLookAhead fonts;
  QApplication application(argc, argv);
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.orlu.Orlu"));
  QApplication::setWindowIcon(orlu::shell::ProgramIcon());
  QCommandLineParser parser;
  DescribeCommandLine(parser);
  parser.process(application);

  fonts.ApplicationReady();
  orlu::store::MissionStore store;
  orlu::vocabulary::Vocabulary vocabulary;
  orlu::shell::DialogPrompts prompts;
  orlu::shell::TXOrlu window(
      store, vocabulary, prompts,
      orlu::shell::StartOptions{orlu::shell::DefaultSettingsPath(), parser.positionalArguments(), {}});
  // The start-up benchmark (scripts/bench) times the editor to its first paint with a mission.
  if (qEnvironmentVariableIsSet(orlu::shell::kReportFirstPaintVariable))
    new orlu::shell::FirstPaintReport(window, [&window] { return window.Activated(); });
  window.show();
  const int status = QApplication::exec();
  fonts.Wait();
  return status;
}
