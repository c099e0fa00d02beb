#pragma once
// The plain controls of the window: text boxes, buttons, scroll bars, a check box, option
// buttons, labels and frames, each with the events the window's handlers attach to.
// Writing a value from code raises the same event as a change by the user, at once and
// inside the writing code.
#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <functional>

#include "platform/farben.h"

namespace plat {

using Handler = std::function<void()>;

// Mouse events of any control: a move over it, and a click (press and release on it).
// A move never reaches the control's container, whether or not the control has a handler.
class Ereignisse : public QObject {
    Q_OBJECT
  public:
    static Ereignisse& Von(QWidget* w);
    Handler mouseMove;
    Handler click;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    explicit Ereignisse(QWidget* w);
    bool gedrueckt_ = false;
};

class Textfeld : public QLineEdit {
    Q_OBJECT
  public:
    explicit Textfeld(QWidget* eltern, const QString& text = {});
    QString Text() const { return text(); }
    // The text number of the text (reading never fails: a text without a number reads 0).
    double Zahl() const;
    // Sets the text and raises Change.
    void SetText(const QString& t);
    bool Locked() const { return isReadOnly(); }
    void SetLocked(bool l) { setReadOnly(l); }
    Handler onChange;
};

class Knopf : public QPushButton {
    Q_OBJECT
  public:
    Knopf(QWidget* eltern, const QString& text);
    // A button with a coloured face.
    void SetFlaeche(Farbe f);
    Handler onClick;
};

class Rollbalken : public QScrollBar {
    Q_OBJECT
  public:
    Rollbalken(QWidget* eltern, int min, int max, int wert);
    int Value() const { return value(); }
    // Sets the value; a new value raises Change.
    void SetValue(int v) { setValue(v); }
    // Scroll: again and again while the thumb is dragged; Change: after each finished change.
    Handler onChange;
    Handler onScroll;

  protected:
    // With the focus: Left/Up and Right/Down one step down and up, Page Up/Page Down a page step down
    // and up, Home/End to the ends of the range.
    void keyPressEvent(QKeyEvent* e) override;
};

class Kontrollkasten : public QCheckBox {
    Q_OBJECT
  public:
    Kontrollkasten(QWidget* eltern, const QString& text);
    int Value() const { return isChecked() ? 1 : 0; }
    // Sets the value; a new value raises Click.
    void SetValue(int v);
    Handler onClick;
};

class Optionsknopf : public QRadioButton {
    Q_OBJECT
  public:
    explicit Optionsknopf(QWidget* eltern);
    bool Value() const { return isChecked(); }
    void SetValue(bool v) { setChecked(v); }

  protected:
    // A click anywhere on the control selects it, not only on its mark.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// Yields to the event loop once: everything pending is handled before it returns.
void DoEvents();
// Something to run inside every yield, as an event would (tests drive handlers this way).
void SetzeYieldBeobachter(std::function<void()> beobachter);

}  // namespace plat

namespace plat {

// A menu entry of the window's menu bar.
class Menueeintrag : public QObject {
    Q_OBJECT
  public:
    Menueeintrag(QObject* eltern, QAction* aktion);
    QAction* Aktion() const { return aktion_; }
    // Raises Click as a choice of the entry by the user does.
    void Ausloesen() { aktion_->trigger(); }
    Handler onClick;

  private:
    QAction* aktion_;
};

// Sets up the application's look once: our style and the font stand-ins.
void AnwendungEinrichten();

}  // namespace plat
