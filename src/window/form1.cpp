/*
 * Builds the main window by creating every control through small helpers that place a widget by
 * twip coordinates and set its font, alignment and colours. It then lays out what sits inside the
 * main picture: the hidden control screen, the progress line, the circle and the zoom rectangle.
 * It adds the overview's four bound lines and sets one tab order over all the controls. The
 * window's own area passes mouse moves to onMouseMove. Beenden, DoEvents and closeEvent share the
 * beendet_ flag: once the program is ending, no further events are processed and the event loop is
 * asked to exit.
 */
#include "window/form1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QMenuBar>
#include <QScreen>

#include "platform/einheiten.h"

using plat::Px;

namespace {

constexpr int kInnenBreite = 983;  // 14745 twips
constexpr int kInnenHoehe = 587;   // 8805 twips

// Every font is Times New Roman; setPointSizeF keeps fractional sizes such as 11.25 or 7.5 exact
// instead of rounding them to whole points.
QFont Schrift(double punkte, bool fett = false) {
    QFont f("Times New Roman");
    f.setPointSizeF(punkte);
    f.setBold(fett);
    return f;
}

// Places a control in its container's inner area: left, top, width and height in twips.
void Platz(QWidget* w, int links, int oben, int breite, int hoehe) {
    // Inside a picture box, design coordinates count from its inner area, so its border width
    // (Rand) is added to both left and top; frames and the plain area add nothing.
    int versatz = 0;
    if (auto* b = qobject_cast<plat::Bildfeld*>(w->parentWidget())) versatz = b->Rand();
    w->setGeometry(Px(links) + versatz, Px(oben) + versatz, Px(breite), Px(hoehe));
}

// Both the Base and the Window roles are set, and likewise Text and WindowText, because line edits
// paint with Base and Text while labels and frames use Window and WindowText. Auto-fill is turned
// on only for widgets other than line edits, since a line edit already paints its Base colour.
void Farben(QWidget* w, std::optional<plat::Farbe> hinten, std::optional<plat::Farbe> text = std::nullopt) {
    QPalette pal = w->palette();
    if (hinten) {
        pal.setColor(QPalette::Base, plat::ZuQColor(*hinten));
        pal.setColor(QPalette::Window, plat::ZuQColor(*hinten));
    }
    if (text) {
        pal.setColor(QPalette::Text, plat::ZuQColor(*text));
        pal.setColor(QPalette::WindowText, plat::ZuQColor(*text));
    }
    w->setPalette(pal);
    if (hinten && !qobject_cast<QLineEdit*>(w)) w->setAutoFillBackground(true);
}

// Text is always centred vertically on top of the given horizontal alignment. Moving the cursor to
// 0 makes a text wider than its box show its beginning rather than its end.
plat::Textfeld* Text(QWidget* eltern, int l, int o, int b, int h, const QString& text, double punkte,
                     Qt::Alignment ausrichtung = Qt::AlignLeft, bool gesperrt = false, bool fett = false) {
    auto* t = new plat::Textfeld(eltern, text);
    Platz(t, l, o, b, h);
    t->setFont(Schrift(punkte, fett));
    t->setAlignment(ausrichtung | Qt::AlignVCenter);
    t->SetLocked(gesperrt);
    t->setCursorPosition(0);
    return t;
}

// Labels are aligned to the top rather than centred, and they are registered with plat::Ereignisse
// like the frames and the plain area.
QLabel* Beschriftung(QWidget* eltern, int l, int o, int b, int h, const QString& text, double punkte,
                     Qt::Alignment ausrichtung = Qt::AlignLeft) {
    auto* w = new QLabel(text, eltern);
    plat::Ereignisse::Von(w);
    Platz(w, l, o, b, h);
    w->setFont(Schrift(punkte));
    w->setAlignment(ausrichtung | Qt::AlignTop);
    return w;
}

// Without a point size, the button keeps its inherited font.
plat::Knopf* Knopf(QWidget* eltern, int l, int o, int b, int h, const QString& text,
                   std::optional<double> punkte) {
    auto* k = new plat::Knopf(eltern, text);
    Platz(k, l, o, b, h);
    if (punkte) k->setFont(Schrift(*punkte));
    return k;
}

plat::Rollbalken* Balken(QWidget* eltern, int l, int o, int b, int h, int min, int max, int wert) {
    auto* r = new plat::Rollbalken(eltern, min, max, wert);
    Platz(r, l, o, b, h);
    return r;
}

// The picture box is created at the pixel size of its design size. Strong focus lets it take part
// in the tab order set at the end of the constructor.
plat::Bildfeld* Bild(QWidget* eltern, int l, int o, int b, int h, bool flach, plat::Farbe hinten,
                     plat::Farbe vorne = plat::kFensterText) {
    auto* p = new plat::Bildfeld(eltern, Px(b), Px(h), flach, hinten, vorne);
    Platz(p, l, o, b, h);
    p->setFocusPolicy(Qt::StrongFocus);
    return p;
}

}  // namespace

// Q_INIT_RESOURCE may not be used inside a namespace, so it stays in a free static function. It
// runs first in the constructor so that the ":/..." icon and start picture can be found.
static void BilderLaden() {
    // The pictures of the definition are compiled into the library.
    Q_INIT_RESOURCE(quelmwarte);
}

Form1::Form1() {
    BilderLaden();
    setWindowTitle("Quelmwarte");
    setWindowIcon(QIcon(":/quelmwarte.ico"));

    auto* menue = menuBar();
    cmdEnde = new plat::Menueeintrag(this, menue->addAction("Programm beenden"));
    cmdStart = new plat::Menueeintrag(this, menue->addAction("Startintervall"));
    cmdKontroll = new plat::Menueeintrag(this, menue->addAction("Kontrollschirm ein/aus"));

    Flaeche = new QWidget(this);
    Flaeche->setMinimumSize(kInnenBreite, kInnenHoehe);
    setCentralWidget(Flaeche);
    // The handler is checked first, so moves over the area do nothing until a part of the program
    // assigns onMouseMove.
    plat::Ereignisse::Von(Flaeche).mouseMove = [this] {
        if (onMouseMove) onMouseMove();
    };
    QWidget* f = Flaeche;

    cmdFraktal = Knopf(f, 120, 120, 1575, 372, "Bild aufbauen", 10.5);
    cmdFraktal->SetFlaeche(0xFFC0C0);
    Command2 = Knopf(f, 1680, 120, 1335, 372, "abbrechen", 11.25);
    Command2->SetFlaeche(0xC0FFFF);

    Picture4 = Bild(f, 3120, 0, 2055, 615, true, plat::kFensterHintergrund);
    plat::Ereignisse::Von(Picture4);
    // The resolution text starts at "3", the same value the scroll bar below it starts at (range 1
    // to 10).
    txtAufloesung = Text(Picture4, 120, 120, 975, 405, "3", 12, Qt::AlignHCenter, true);
    Label9 = Beschriftung(Picture4, 1200, 120, 1215, 255, " Pixel", 7.5);
    Farben(Label9, 0xFFFFFF);
    hscAufloesung = Balken(Picture4, 1200, 360, 735, 135, 1, 10, 3);

    chkZoom = new plat::Kontrollkasten(f, " Zoomfenster aktivieren");
    Platz(chkZoom, 5280, 240, 2655, 255);
    chkZoom->setFont(Schrift(11.25));
    Command7 = Knopf(f, 10440, 360, 495, 375, "X", 11.25);

    picQuelm[0] = Bild(f, 120, 720, 10800, 7200, true, 0x000000);
    picQuelm[0]->SetPicture(QImage(":/startbild.bmp"));
    txtMaxY = Text(f, 10920, 720, 1215, 330, "1.5", 11.25, Qt::AlignLeft, false, true);
    txtMinY = Text(f, 10920, 7560, 1215, 330, "-1.5", 11.25, Qt::AlignLeft, false, true);
    txtMinX = Text(f, 120, 7920, 1812, 300, "-3", 11.25, Qt::AlignLeft, false, true);
    txtMaxX = Text(f, 9120, 7920, 1812, 300, "1.5", 11.25, Qt::AlignRight, false, true);
    for (auto* t : {txtMaxY, txtMinY, txtMinX, txtMaxX}) Farben(t, 0xFFFFFF, 0x000000);
    txtMaus = Text(f, 4080, 7920, 3612, 360, "Text1", 10.5);

    Label8 = Beschriftung(f, 12120, 600, 735, 255, "Zoom", 7.5, Qt::AlignHCenter);
    txtZoom = Text(f, 12720, 600, 735, 330, "1", 9, Qt::AlignHCenter);
    Text4 = Text(f, 13560, 600, 975, 330, "1", 9, Qt::AlignHCenter);
    Farben(txtZoom, 0xE0E0E0);
    Farben(Text4, 0xE0E0E0);

    picQuelm[1] = Bild(f, 11040, 1200, 3480, 2280, true, 0xFFFFFF);

    Frame2 = new QFrame(f);
    Frame2->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Platz(Frame2, 11040, 3480, 1812, 3855);
    Frame2->setFont(Schrift(8.25));
    plat::Ereignisse::Von(Frame2);
    const auto mitte = Qt::AlignHCenter;
    // Each parameter uses the same column: a locked text, a scroll bar 240 twips lower with its
    // minimum, maximum and start value, and a caption 120 twips below the bar.
    txtIterationen = Text(Frame2, 120, 360, 1452, 288, "100", 8.25, mitte, true);
    hscIterationen = Balken(Frame2, 120, 600, 1452, 135, 1, 100, 10);
    Label3 = Beschriftung(Frame2, 120, 720, 1455, 255, "Iterationen", 7.5, mitte);
    txtDivergenz = Text(Frame2, 120, 1200, 1452, 288, "30", 8.25, mitte, true);
    hscDivergenz = Balken(Frame2, 120, 1440, 1452, 135, 1, 120, 30);
    Label6 = Beschriftung(Frame2, 120, 1560, 1455, 255, "Divergenzmarker", 7.5, mitte);
    txtZykelsucher = Text(Frame2, 120, 2160, 1452, 315, "0.05", 8.25, mitte, true);
    hscZykelsucher = Balken(Frame2, 120, 2400, 1452, 135, 1, 100, 5);
    Label4 = Beschriftung(Frame2, 120, 2520, 1455, 255, "Zykelsucher", 7.5, mitte);
    txtWeissab = Text(Frame2, 120, 3120, 1452, 315, "80", 8.25, mitte, true);
    hscWeissab = Balken(Frame2, 120, 3360, 1452, 135, 1, 200, 80);
    Label7 = Beschriftung(Frame2, 120, 3480, 1575, 255, "weiß ab n Iterationen", 7.5, mitte);

    Frame1 = new QFrame(f);
    Frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Platz(Frame1, 13080, 3480, 1452, 3492);
    Frame1->setFont(Schrift(9));
    plat::Ereignisse::Von(Frame1);
    // The first eight slots stand in one column at 240-twip steps, for example k = 3 gives top
    // 960. The ninth slot sits at 2280, on the row of the "Zykel" caption, with its option moved
    // left to 120 and its swatch to 480.
    static constexpr plat::Farbe kSlots[9] = {0xC0FFFF, 0x8080FF, 0x0000FF, 0xC0FFFF, 0x80C0FF,
                                              0x0080FF, 0xC0FFFF, 0x80C0FF, 0xC00000};
    for (int k = 0; k < 9; ++k) {
        const int oben = k < 8 ? 240 + 240 * k : 2280;
        Option1[k] = new plat::Optionsknopf(Frame1);
        Platz(Option1[k], k < 8 ? 360 : 120, oben, 492, 252);
        Picture1[k] = Bild(Frame1, k < 8 ? 720 : 480, oben, 252, 252, false, kSlots[k]);
    }
    // Exactly one option starts selected: the first slot.
    Option1[0]->SetValue(true);
    Label1 = Beschriftung(Frame1, 840, 2280, 372, 252, "Zykel", 7.5);
    struct Feld {
        int links, oben;
        plat::Farbe farbe;
    };
    // The fifteen swatches fill a grid with lefts 120 to 1080 and tops 2640 to 3120, in steps of
    // 240. The table is ordered by index, not by grid position, so Picture2[j] keeps its colour
    // wherever it sits.
    static constexpr Feld kFelder[15] = {
        {840, 3120, 0x000000},  {1080, 3120, 0xFFFFFF}, {360, 2640, 0xC00000}, {600, 2640, 0xFF0000},
        {600, 3120, 0xC0FFFF},  {120, 2880, 0x0000C0},  {840, 2880, 0x80C0FF}, {120, 3120, 0x00FFFF},
        {1080, 2640, 0xFFC0C0}, {360, 2880, 0x0000FF},  {360, 3120, 0x80FFFF}, {1080, 2880, 0x00C0C0},
        {840, 2640, 0xFF8080},  {600, 2880, 0x8080FF},  {120, 2640, 0x800000}};
    for (int j = 0; j < 15; ++j)
        Picture2[j] = Bild(Frame1, kFelder[j].links, kFelder[j].oben, 252, 252, false, kFelder[j].farbe);

    Command1 = Knopf(f, 13080, 7080, 1455, 255, "Zufallsmuster", 9);
    Label5 = Beschriftung(f, 13080, 7440, 735, 255, "Start  x / y", 7.5, mitte);
    txtStartx = Text(f, 13080, 7680, 492, 264, "0", 7.5, mitte);
    txtStarty = Text(f, 13680, 7680, 492, 264, "0", 7.5, mitte);
    Command8 = Knopf(f, 14280, 7440, 255, 255, "i", 8.25);
    txtHilfe = Text(f, 120, 8280, 14412, 372, "Text1", 10.5, mitte);
    Farben(txtHilfe, 0xC0FFFF);

    // In the main picture: the control screen, the progress line, the circle, the zoom window.
    plat::Bildfeld* haupt = picQuelm[0];
    // The control screen is a child of the main picture, so its controls hide with it; it starts
    // hidden.
    Picture3 = Bild(haupt, 1200, 3600, 3732, 3372, true, plat::kFensterHintergrund);
    Picture3->setVisible(false);
    // The line, the circle and the rectangle are items of the main picture, not widgets, with
    // pixel coordinates from Px. The rectangle's 3600 x 2400 twips are a third of the picture's
    // 10800 x 7200, which matches the thirds a zoom click uses.
    Line1 = haupt->NeueLinie(Px(120), Px(0), Px(120), Px(7200), 0x400000, 4);
    Shape1 = haupt->NeueForm(plat::Form::Art::Kreis, Px(8160), Px(2040), Px(252), Px(252), 0x00FFFF, 4);
    shpAusschnitt = haupt->NeueForm(plat::Form::Art::Rechteck, Px(3360), Px(2280), Px(3600), Px(2400),
                                    plat::kFensterText, 1);
    shpAusschnitt->SetVisible(false);

    plat::Bildfeld* p3 = Picture3;
    txtC[2] = Text(p3, 240, 0, 1332, 288, "0", 9.75, mitte);
    Command4 = Knopf(p3, 1680, 0, 492, 495, "0/0", 9);
    txtC[3] = Text(p3, 2280, 0, 1212, 288, "0", 9.75, mitte);
    Command5 = Knopf(p3, 3480, 0, 252, 252, "x", 9.75);
    cmdskplus = Knopf(p3, 0, 240, 252, 252, "+", std::nullopt);
    Text2 = Text(p3, 240, 240, 1332, 288, "", 7.5, mitte);
    Text3 = Text(p3, 2280, 240, 1332, 288, "", 7.5, mitte);
    Farben(Text2, 0xE0E0E0);
    Farben(Text3, 0xE0E0E0);
    txtsk = Text(p3, 0, 480, 252, 288, "1", 7.5, mitte);
    Farben(txtsk, 0x00FFFF);
    Command6 = Knopf(p3, 0, 720, 252, 252, "-", std::nullopt);
    txtC[0] = Text(p3, 0, 3000, 1452, 405, "", 7.5, mitte);
    Command3 = Knopf(p3, 1440, 3000, 852, 372, "Spur", std::nullopt);
    txtC[1] = Text(p3, 2280, 3000, 1452, 405, "", 7.5, mitte);
    // The control screen lies in front of the line and the shapes; the buttons on it in front
    // of its text boxes where they overlap.
    for (QWidget* w :
         {static_cast<QWidget*>(Command4), static_cast<QWidget*>(Command5), static_cast<QWidget*>(cmdskplus),
          static_cast<QWidget*>(Command6), static_cast<QWidget*>(Command3)})
        w->raise();

    // In the overview: the four bound lines, at their design places outside its area.
    plat::Bildfeld* ueber = picQuelm[1];
    // Grenzlinien later overwrites only X1/X2 of the vertical lines and Y1/Y2 of the horizontal
    // ones. The other coordinates keep these design values, so the lines reach across the whole
    // overview.
    lineXlinks = ueber->NeueLinie(Px(4680), Px(0), Px(4680), Px(2400), 0xFFFFFF, 1);
    lineXrechts = ueber->NeueLinie(Px(4800), Px(0), Px(4800), Px(2400), 0xFFFFFF, 1);
    lineYunten = ueber->NeueLinie(Px(0), Px(3360), Px(3600), Px(3360), 0xFFFFFF, 1);
    lineYoben = ueber->NeueLinie(Px(0), Px(3120), Px(3600), Px(3120), 0xFFFFFF, 1);

    // Focus order.
    std::vector<QWidget*> folge = {picQuelm[0], txtMinY, txtMaxY, txtMinX, txtMaxX, Command1};
    for (int k = 0; k < 9; ++k) {
        folge.push_back(Option1[k]);
        folge.push_back(Picture1[k]);
    }
    // Only Picture2[0] to [13] follow the palette slots here; Picture2[14] joins the order further
    // down, after the overview.
    for (int j = 0; j < 14; ++j) folge.push_back(Picture2[j]);
    for (QWidget* w : std::initializer_list<QWidget*>{
             cmdFraktal,     txtStartx,      txtStarty,    txtZoom,      picQuelm[1],    Picture2[14],
             hscWeissab,     txtWeissab,     hscDivergenz, txtDivergenz, hscZykelsucher, txtZykelsucher,
             hscIterationen, txtIterationen, txtHilfe,     Picture3,     txtC[0],        txtC[1],
             Command3,       txtC[2],        txtC[3],      Command4,     Command5,       cmdskplus,
             Command6,       txtsk,          Text2,        Text3,        txtMaus,        Text4,
             Command2,       Command8,       Command7,     chkZoom,      Picture4,       txtAufloesung,
             hscAufloesung})
        folge.push_back(w);
    // Each pair is chained in turn, so Tab moves through folge in list order.
    for (std::size_t i = 1; i < folge.size(); ++i) QWidget::setTabOrder(folge[i - 1], folge[i]);
    picQuelm[0]->setFocus();

    // The inner area below the menu bar is the definition's size.
    Flaeche->resize(kInnenBreite, kInnenHoehe);
    resize(kInnenBreite, kInnenHoehe + menuBar()->sizeHint().height());
    Zentrieren();
}

Form1::~Form1() = default;

void Form1::Zentrieren() {
    // Without a screen the window stays where it is. Half the frame size is subtracted so that the
    // whole frame is centred. For example, an available area of 1920 x 1040 at the origin has its
    // centre at (959, 519), so a 1000 x 650 frame moves to (459, 194).
    if (const QScreen* s = screen()) {
        const QRect r = s->availableGeometry();
        move(r.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
}

void Form1::Beenden() {
    // Only the first call acts; later calls return at once. Disabling and hiding stop input while
    // running handlers finish, and exit(0) takes effect only when control returns to the event
    // loop.
    if (beendet_) return;
    beendet_ = true;
    setEnabled(false);
    hide();
    QCoreApplication::exit(0);
}

bool Form1::DoEvents() {
    // Once the program is ending, no further events are dispatched, and the caller gets false so a
    // running loop can stop.
    if (!beendet_) plat::DoEvents();
    return !beendet_;
}

void Form1::closeEvent(QCloseEvent* e) {
    // A close from the window frame is always accepted and ends the program through the same path
    // as Beenden.
    e->accept();
    Beenden();
}
