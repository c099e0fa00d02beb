// Dragging a picture box: an outline follows the pointer over the window until the button is released;
// the picture under the release point that has a drop handler then gets the drop.
#include <QApplication>
#include <QFrame>
#include <QMouseEvent>
#include <QPointer>

#include "platform/bildfeld.h"
#include "platform/einfach.h"

namespace plat {

namespace {

// A drag in progress: an outline follows the pointer over the window until the button is
// released; the picture under the release point with a drop handler then gets the drop.
class ZiehVorgang : public QObject {
  public:
    // Owned by the window, so that it goes with it even while a drag is open.
    ZiehVorgang(Bildfeld* quelle, QPoint griff) : QObject(quelle->window()), quelle_(quelle), griff_(griff) {
        QWidget* fenster = quelle->window();
        umriss_ = new QFrame(fenster);
        umriss_->setFrameStyle(QFrame::Box | QFrame::Plain);
        umriss_->setLineWidth(2);
        umriss_->setAttribute(Qt::WA_TransparentForMouseEvents);
        umriss_->resize(quelle->size());
        umriss_->move(fenster->mapFromGlobal(quelle->mapToGlobal(QPoint(0, 0))));
        umriss_->show();
        umriss_->raise();
        qApp->installEventFilter(this);
    }
    ~ZiehVorgang() override {
        qApp->removeEventFilter(this);
        delete umriss_.data();
    }

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseMove) {
            auto* me = static_cast<QMouseEvent*>(e);
            if (umriss_ && quelle_)
                umriss_->move(quelle_->window()->mapFromGlobal(me->globalPosition().toPoint()) - griff_);
            return false;
        }
        if (e->type() == QEvent::MouseButtonRelease) {
            const QPoint global = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
            Beenden(global);
            return true;
        }
        return false;
    }

  private:
    void Beenden(QPoint global) {
        // The drag is over at once: later releases (also within the same yield) are the
        // window's again.
        qApp->removeEventFilter(this);
        QPointer<Bildfeld> quelle = quelle_;
        Bildfeld* ziel = nullptr;
        if (quelle) {
            QWidget* fenster = quelle->window();
            QWidget* w = fenster->childAt(fenster->mapFromGlobal(global));
            for (; w && w != fenster; w = w->parentWidget()) {
                auto* b = qobject_cast<Bildfeld*>(w);
                if (b && b->isVisible() && b->onDragDrop) {
                    ziel = b;
                    break;
                }
            }
        }
        deleteLater();
        aktiv_ = nullptr;
        if (ziel && quelle) {
            const QPointF u = ziel->NachEinheiten(ziel->mapFromGlobal(QPointF(global)));
            ziel->onDragDrop(quelle, EinfachEndlich(u.x()), EinfachEndlich(u.y()));
        }
    }

  public:
    // The drag in progress, if any: there is one pointer, so one drag at a time in the process. A
    // guarded pointer, so a drag that goes with its window (or has ended) leaves none behind.
    static inline QPointer<ZiehVorgang> aktiv_;

  private:
    QPointer<Bildfeld> quelle_;
    QPoint griff_;
    QPointer<QFrame> umriss_;
};

}  // namespace

void Bildfeld::BeginDrag() {
    if (ZiehVorgang::aktiv_) return;
    ZiehVorgang::aktiv_ = new ZiehVorgang(this, griff_);
}

}  // namespace plat
