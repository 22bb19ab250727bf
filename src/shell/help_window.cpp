// The help window and the lookup of help topics and contexts.
#include "shell/help_window.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

namespace orlu::shell {
namespace {

// The help contexts of the three notebooks and their pages.
constexpr std::array kPageContexts = {2, 101, 102, 103, 104, 105, 106, 3, 201, 202, 203, 4, 301, 302, 303, 304};

// The fragment is set only for a real anchor, so a plain page gets a URL without a trailing "#".
QUrl ResourceUrl(const QString& page, const QString& anchor) {
  QUrl url(QStringLiteral("qrc:/help/") + page);
  if (!anchor.isEmpty()) url.setFragment(anchor);
  return url;
}

}  // namespace

// Splits at the first "#": "groups#arrival" means groups.html at anchor "arrival". Only the page
// is checked for existence, not the anchor. An empty URL tells the caller to choose a fallback.
QUrl HelpTopicUrl(const QString& topic) {
  const qsizetype hash = topic.indexOf(QLatin1Char('#'));
  const QString name = hash < 0 ? topic : topic.left(hash);
  const QString anchor = hash < 0 ? QString() : topic.mid(hash + 1);
  const QString page = name + QStringLiteral(".html");
  if (name.isEmpty() || !QFile::exists(QStringLiteral(":/help/") + page)) return {};
  return ResourceUrl(page, anchor);
}

// A page named after the number wins. Otherwise a number listed in kPageContexts becomes an anchor
// on the shared page: without a 101.html, 101 gives pages.html#context-101. Other numbers give an
// empty URL.
QUrl HelpContextUrl(int context) {
  const QString own = QString::number(context) + QStringLiteral(".html");
  if (QFile::exists(QStringLiteral(":/help/") + own)) return ResourceUrl(own, {});
  if (std::find(kPageContexts.begin(), kPageContexts.end(), context) == kPageContexts.end()) return {};
  return ResourceUrl(QStringLiteral("pages.html"), QStringLiteral("context-%1").arg(context));
}

// Walks from the widget up through its parents and returns the first non-zero context. A widget
// without the property reads as 0, so 0 cannot serve as a real context.
int HelpContextOf(const QWidget* widget) {
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    // A notebook's visible page is asked before the notebook itself, so that with the focus on the
    // tab bar, which lies outside the page, help still opens for the page shown.
    if (const auto* notebook = qobject_cast<const QTabWidget*>(w)) {
      if (const QWidget* page = notebook->currentWidget()) {
        const int context = page->property(kHelpContextProperty).toInt();
        if (context != 0) return context;
      }
    }
    const int context = w->property(kHelpContextProperty).toInt();
    if (context != 0) return context;
    // Tested after the window's own context was read. Stopping here keeps a dialog from taking the
    // context of the window that owns it.
    if (w->isWindow()) break;
  }
  return 0;
}

// Qt::Window makes this a separate top-level window although it has a parent; the parent still
// deletes it.
HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(QStringLiteral("Orlu Help"));
  resize(680, 560);

  auto* contents = new QPushButton(QStringLiteral("&Contents"), this);
  contents->setObjectName(QStringLiteral("HelpContents"));
  auto* back = new QPushButton(QStringLiteral("&Back"), this);
  back->setObjectName(QStringLiteral("HelpBack"));
  auto* forward = new QPushButton(QStringLiteral("&Forward"), this);
  forward->setObjectName(QStringLiteral("HelpForward"));
  auto* close = new QPushButton(QStringLiteral("C&lose"), this);
  close->setObjectName(QStringLiteral("HelpClose"));
  m_text = new QTextBrowser(this);
  m_text->setObjectName(QStringLiteral("HelpText"));
  // Web links go to the desktop's browser instead of being loaded into this one.
  m_text->setOpenExternalLinks(true);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(contents);
  buttons->addWidget(back);
  buttons->addWidget(forward);
  buttons->addStretch(1);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(m_text, 1);

  // There is no history yet; from here on the browser's availability signals switch both buttons.
  back->setEnabled(false);
  forward->setEnabled(false);
  connect(contents, &QPushButton::clicked, this, [this] { ShowTopic(kContentsTopic); });
  connect(back, &QPushButton::clicked, m_text, &QTextBrowser::backward);
  connect(forward, &QPushButton::clicked, m_text, &QTextBrowser::forward);
  connect(m_text, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
  connect(m_text, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  // Closed from the keyboard as a dialog is, and as other windows close their documents.
  for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
    auto* shortcut = new QShortcut(keys, this);
    // Works wherever the focus is inside this window, including the text browser, but not while
    // another window is active.
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, &QWidget::close);
  }
}

void HelpWindow::ShowTopic(const QString& topic) {
  const QUrl url = HelpTopicUrl(topic);
  // An unknown topic opens the contents page, so a request for help does not end in an empty
  // window.
  ShowUrl(url.isEmpty() ? HelpTopicUrl(kContentsTopic) : url);
}

void HelpWindow::ShowContext(int context) {
  const QUrl url = HelpContextUrl(context);
  ShowUrl(url.isEmpty() ? HelpTopicUrl(kContentsTopic) : url);
}

QUrl HelpWindow::Source() const { return m_text->source(); }

void HelpWindow::ShowUrl(const QUrl& url) {
  // Loaded before the window appears, so it opens on the requested text. show() does not bring
  // forward a window that is already open behind another, hence the two calls after it.
  m_text->setSource(url);
  show();
  raise();
  activateWindow();
}

}  // namespace orlu::shell
