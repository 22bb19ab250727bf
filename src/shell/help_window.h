// The editor's help: its own HTML pages in the program's resources, shown in a help window at a
// topic name ("XContents", "XTutorial", "XShell", optionally with "#anchor") or at a help context
// number (2, 101-106, 3, 201-203, 4, 301-304).
//
// Where a topic lives:
//  - topic name T: the resource ":/help/T.html";
//  - context number N: ":/help/N.html" when a subsystem ships one (in its own .qrc, prefix "/help"),
//    otherwise the section "context-N" of ":/help/pages.html", which describes every page.
// Widgets carry their context number in the dynamic property kHelpContextProperty; F1 finds it
// from the focused widget (HelpContextOf).
#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

class QTextBrowser;

namespace orlu::shell {

inline constexpr const char* kHelpContextProperty = "helpContext";
inline constexpr const char* kContentsTopic = "XContents";
inline constexpr const char* kTutorialTopic = "XTutorial";

// The page of a topic name; an empty URL when no such topic exists.
[[nodiscard]] QUrl HelpTopicUrl(const QString& topic);
// The page of a help context number; an empty URL when the number names no topic.
[[nodiscard]] QUrl HelpContextUrl(int context);
// The context of the page that holds `widget`: the nearest help context on the way up from it; a
// tabbed notebook (or its tab row) answers with the context of the tab it shows. 0 when none.
[[nodiscard]] int HelpContextOf(const QWidget* widget);

// The help viewer: one window, reused for every request.
class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  explicit HelpWindow(QWidget* parent = nullptr);

  // Shows the window at the topic, or at the contents when the topic does not exist.
  void ShowTopic(const QString& topic);
  void ShowContext(int context);
  [[nodiscard]] QUrl Source() const;

 private:
  void ShowUrl(const QUrl& url);

  QTextBrowser* m_text = nullptr;
};

}  // namespace orlu::shell
