/*
 * Wraps toolkit widgets so each control calls std::function handlers instead of exposing signals.
 * Every constructor attaches one Ereignisse filter per widget through Von, which reports mouse
 * moves and clicks while letting the widget still see every event. User changes arrive through the
 * widgets' signals. Textfeld::SetText and Kontrollkasten::SetValue call their handler directly,
 * because textEdited and clicked fire only for user actions. DoEvents runs an optional observer
 * and then drains the event queue, and AnwendungEinrichten installs the style and palette for the
 * whole application.
 */
#include "platform/steuerelemente.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <limits>
#include <utility>

#include "platform/zahltext.h"

namespace plat {

Ereignisse::Ereignisse(QWidget* w) : QObject(w) {
    // Mouse tracking makes moves arrive without a button held; without it mouseMove would fire
    // only while dragging.
    w->setMouseTracking(true);
    w->setAttribute(Qt::WA_NoMousePropagation);
    w->installEventFilter(this);
}

Ereignisse& Ereignisse::Von(QWidget* w) {
    // Only a direct child counts, so repeated calls for one widget return the same filter, and a
    // child control's filter is never taken.
    if (auto* e = w->findChild<Ereignisse*>(QString(), Qt::FindDirectChildrenOnly)) return *e;
    return *new Ereignisse(w);
}

bool Ereignisse::eventFilter(QObject* o, QEvent* e) {
    auto* w = static_cast<QWidget*>(o);
    switch (e->type()) {
        case QEvent::MouseMove:
            // The control keeps the move to itself (no propagation to its container).
            if (mouseMove) mouseMove();
            // Every case returns false, so the widget itself still gets each event.
            return false;
        case QEvent::MouseButtonPress:
            gedrueckt_ = true;
            return false;
        case QEvent::MouseButtonRelease: {
            const bool klick =
                gedrueckt_ && w->rect().contains(static_cast<QMouseEvent*>(e)->position().toPoint());
            gedrueckt_ = false;
            if (klick && click) click();
            return false;
        }
        default:
            return false;
    }
}

Textfeld::Textfeld(QWidget* eltern, const QString& text) : QLineEdit(text, eltern) {
    Ereignisse::Von(this);
    // A text box takes texts of any length (the toolkit's default cuts them at 32767 characters).
    setMaxLength(std::numeric_limits<int>::max());
    // textEdited fires only for user edits, so SetText raises onChange itself.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (onChange) onChange();
    });
}

double Textfeld::Zahl() const {
    return TextZahl(text().toStdString());
}

void Textfeld::SetText(const QString& t) {
    setText(t);
    if (onChange) onChange();
}

Knopf::Knopf(QWidget* eltern, const QString& text) : QPushButton(text, eltern) {
    Ereignisse::Von(this);
    connect(this, &QPushButton::clicked, this, [this] {
        if (onClick) onClick();
    });
}

void Knopf::SetFlaeche(Farbe f) {
    QPalette pal = palette();
    pal.setColor(QPalette::Button, ZuQColor(f));
    setPalette(pal);
}

Rollbalken::Rollbalken(QWidget* eltern, int min, int max, int wert) : QScrollBar(Qt::Horizontal, eltern) {
    Ereignisse::Von(this);
    setRange(min, max);
    setValue(wert);
    setSingleStep(1);
    setPageStep(1);
    // A bar takes the focus by the tab key and by a click; with it, the arrow keys, Page Up/Down and
    // Home/End move the value and raise Change.
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QScrollBar::valueChanged, this, [this] {
        // While the thumb is held each new value raises Scroll; the single Change follows on
        // release.
        if (isSliderDown()) {
            if (onScroll) onScroll();
        } else if (onChange) {
            onChange();
        }
    });
    connect(this, &QScrollBar::sliderReleased, this, [this] {
        if (onChange) onChange();
    });
}

void Rollbalken::keyPressEvent(QKeyEvent* e) {
    // The toolkit's scroll bar turns the arrow and page keys of a horizontal bar around; here the
    // value grows to the right as the bar shows it.
    static constexpr std::pair<int, SliderAction> kTasten[] = {
        {Qt::Key_Left, SliderSingleStepSub},  {Qt::Key_Up, SliderSingleStepSub},
        {Qt::Key_Right, SliderSingleStepAdd}, {Qt::Key_Down, SliderSingleStepAdd},
        {Qt::Key_PageUp, SliderPageStepSub},  {Qt::Key_PageDown, SliderPageStepAdd},
        {Qt::Key_Home, SliderToMinimum},      {Qt::Key_End, SliderToMaximum}};
    for (const auto& [taste, aktion] : kTasten) {
        if (e->key() == taste) {
            // triggerAction moves the value and emits valueChanged when it changes, so the
            // handlers above run as for a mouse step.
            triggerAction(aktion);
            e->accept();
            return;
        }
    }
    QScrollBar::keyPressEvent(e);
}

Kontrollkasten::Kontrollkasten(QWidget* eltern, const QString& text) : QCheckBox(text, eltern) {
    Ereignisse::Von(this);
    connect(this, &QCheckBox::clicked, this, [this] {
        if (onClick) onClick();
    });
}

void Kontrollkasten::SetValue(int v) {
    const bool neu = v != 0;
    // Only a real change raises Click; setChecked does not emit clicked, so the handler runs once.
    if (neu == isChecked()) return;
    setChecked(neu);
    if (onClick) onClick();
}

Optionsknopf::Optionsknopf(QWidget* eltern) : QRadioButton(eltern) {
    Ereignisse::Von(this);
}

namespace {
std::function<void()> yieldBeobachter;
}

void SetzeYieldBeobachter(std::function<void()> beobachter) {
    yieldBeobachter = std::move(beobachter);
}

void DoEvents() {
    if (yieldBeobachter) {
        // The copy keeps the running callable alive if it assigns a new observer.
        auto b = yieldBeobachter;  // it may replace itself
        b();
    }
    // Posted events are delivered first, then pending window events are processed.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace plat

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QStyleFactory>

#include "platform/stil.h"

namespace plat {

Menueeintrag::Menueeintrag(QObject* eltern, QAction* aktion) : QObject(eltern), aktion_(aktion) {
    // triggered fires for a user choice and for trigger(), so Ausloesen reaches onClick the same
    // way.
    connect(aktion_, &QAction::triggered, this, [this] {
        if (onClick) onClick();
    });
}

void AnwendungEinrichten() {
    QFont::insertSubstitution("Times New Roman", "Liberation Serif");
    QApplication::setStyle(new Stil(QStyleFactory::create("Fusion")));
    QPalette pal = QApplication::palette();
    // kKnopfFlaeche has the top bit set, so it resolves through SchemaArgb index 15 to 0xFFF0F0F0
    // for both window and button backgrounds.
    pal.setColor(QPalette::Window, ZuQColor(kKnopfFlaeche));
    pal.setColor(QPalette::Button, ZuQColor(kKnopfFlaeche));
    pal.setColor(QPalette::Base, ZuQColor(kFensterHintergrund));
    pal.setColor(QPalette::Text, ZuQColor(kFensterText));
    QApplication::setPalette(pal);
}

}  // namespace plat
