/*
 * Wraps the POSIX and Xlib calls the end-to-end tests need. ImPfad resolves a program name against
 * PATH, Prozess forks and execs a child with an exact environment and reaps it by polling waitpid,
 * and Ausfuehren runs one command to its end through a Prozess. XServer probes display numbers
 * with Belegt and keeps the first Xvfb child that holds its lock file and accepts a connection.
 * XVerbindung keeps the Xlib Display as an opaque pointer and uses it to find windows, read pixels
 * and the pointer, and send the delete-window message. Once status_ is set, Prozess's own methods
 * skip every further wait, signal and kill.
 */
#include "xsitzung.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <thread>

// The X headers come last: their macros (None, Bool, Status ...) would spoil the Qt headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// The NAME=value strings of this process, ending in a null pointer; Umgebung copies from it.
extern char** environ;

namespace e2e {

namespace {

using Uhr = std::chrono::steady_clock;

void Schlafen(Dauer d) {
    std::this_thread::sleep_for(d);
}

// access with X_OK asks whether this process may execute the file at pfad.
bool Ausfuehrbar(const std::string& pfad) {
    return access(pfad.c_str(), X_OK) == 0;
}

// The char pointers point into the strings of texte, so texte must outlive the returned array; the
// trailing null pointer is the terminator that execve expects.
std::vector<char*> AlsFeld(const std::vector<std::string>& texte) {
    std::vector<char*> feld;
    for (const auto& t : texte) feld.push_back(const_cast<char*>(t.c_str()));
    feld.push_back(nullptr);
    return feld;
}

}  // namespace

// A name containing a slash is taken as a path and only checked; otherwise each PATH entry is
// tried in order and the first executable hit wins, with a fixed list standing in when PATH is
// unset.
std::string ImPfad(const std::string& name) {
    if (name.find('/') != std::string::npos) return Ausfuehrbar(name) ? name : std::string();
    const char* pfad = std::getenv("PATH");
    std::string rest = pfad ? pfad : "/usr/local/bin:/usr/bin:/bin";
    std::size_t anfang = 0;
    // The <= lets the entry after the last colon be read: for PATH "/a:/b" (size 5) the entries
    // are /a (0 to 2) and /b (3 to 5), then anfang becomes 6 and the loop ends. Empty entries, as
    // in "::", are skipped.
    while (anfang <= rest.size()) {
        const std::size_t ende = std::min(rest.find(':', anfang), rest.size());
        const std::string ort = rest.substr(anfang, ende - anfang);
        if (!ort.empty() && Ausfuehrbar(ort + "/" + name)) return ort + "/" + name;
        anfang = ende + 1;
    }
    return {};
}

// ---- Prozess ----------------------------------------------------------------------------

Prozess::Prozess(const std::string& programm, const std::vector<std::string>& argumente,
                 const std::vector<std::string>& umgebung, const std::string& protokoll) {
    // argv[0] is the full program path.
    std::vector<std::string> argv{programm};
    argv.insert(argv.end(), argumente.begin(), argumente.end());
    // Everything the child needs is prepared here: after fork it may only make system calls.
    std::vector<char*> a = AlsFeld(argv), u = AlsFeld(umgebung);
    // Both are opened before fork, so the child only has to dup2 them. O_CLOEXEC keeps these
    // descriptors out of the new program; dup2 clears the flag on the copies at 0, 1 and 2. A
    // failed open leaves -1, and the child then keeps the parent's stream.
    const int aus = open(protokoll.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const int ein = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t eltern = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        // The child must not outlive the test, whichever way the test ends.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // A parent that ended between fork and prctl would never send the death signal, so the
        // child quits with 127, the same code as a failed execve.
        if (getppid() != eltern) _exit(127);
        // The blocked-signal mask survives fork and execve; clearing it gives the program normal
        // delivery of signals such as SIGTERM.
        sigset_t alle;
        sigemptyset(&alle);
        sigprocmask(SIG_SETMASK, &alle, nullptr);
        if (ein >= 0) dup2(ein, 0);
        if (aus >= 0) {
            dup2(aus, 1);
            dup2(aus, 2);
        }
        // execve does no PATH search, so a[0] must be a full path, and only the strings in u make
        // up the environment.
        execve(a[0], a.data(), u.data());
        // _exit skips the parent's atexit handlers and the flushing of stdio buffers copied by
        // fork.
        _exit(127);
    }
    if (aus >= 0) close(aus);
    if (ein >= 0) close(ein);
    // A failed fork is stored as status -1, so Laeuft answers false and Toeten does nothing.
    if (pid_ < 0) status_ = -1;
}

Prozess::~Prozess() {
    Toeten();
}

// Polls with WNOHANG every 5 ms until the child is reaped or the deadline passes; a frist of zero
// makes exactly one poll. The reaped status is cached, since a second waitpid on the same pid
// would fail.
std::optional<int> Prozess::Warten(Dauer frist) {
    const auto ende = Uhr::now() + frist;
    while (!status_) {
        int st = 0;
        const pid_t r = waitpid(pid_, &st, WNOHANG);
        if (r == pid_) {
            status_ = st;
            break;
        }
        // EINTR just leads to another round; any other error, such as ECHILD, counts as ended with
        // status -1.
        if (r < 0 && errno != EINTR) {
            status_ = -1;
            break;
        }
        if (Uhr::now() >= ende) break;
        Schlafen(Dauer(5));
    }
    return status_;
}

bool Prozess::Laeuft() {
    return !Warten(Dauer(0));
}

// SIGSTOP cannot be caught, and WUNTRACED makes waitpid report the stop, so true means the child
// really stands still. A child found to have ended has its status stored, and false is returned.
bool Prozess::Anhalten(Dauer frist) {
    if (!Laeuft()) return false;
    kill(pid_, SIGSTOP);
    const auto ende = Uhr::now() + frist;
    for (;;) {
        int st = 0;
        const pid_t r = waitpid(pid_, &st, WNOHANG | WUNTRACED);
        if (r == pid_) {
            if (WIFSTOPPED(st)) return true;
            status_ = st;
            return false;
        }
        if (r < 0 && errno != EINTR) {
            status_ = -1;
            return false;
        }
        if (Uhr::now() >= ende) return false;
        Schlafen(Dauer(1));
    }
}

void Prozess::Fortsetzen() {
    // Only a child not yet reaped gets SIGCONT, so a pid reused by another process is never
    // signalled.
    if (!status_) kill(pid_, SIGCONT);
}

void Prozess::Toeten() {
    // pid_ <= 0 is excluded because kill(0) and kill(-1) would signal the whole process group or
    // every process; the blocking waitpid then reaps the child, retrying only on EINTR.
    if (status_ || pid_ <= 0) return;
    kill(pid_, SIGKILL);
    int st = 0;
    while (waitpid(pid_, &st, 0) < 0 && errno == EINTR) {
    }
    status_ = st;
}

int Ausfuehren(const std::vector<std::string>& befehl, const std::vector<std::string>& umgebung,
               const std::string& protokoll, Dauer frist) {
    // An unknown command answers -1 without forking; one still running after frist is killed and
    // reaped and also answers -1, as does one ended by a signal.
    const std::string programm = ImPfad(befehl.at(0));
    if (programm.empty()) return -1;
    Prozess p(programm, {befehl.begin() + 1, befehl.end()}, umgebung, protokoll);
    const auto st = p.Warten(frist);
    if (!st) {
        p.Toeten();
        return -1;
    }
    return WIFEXITED(*st) ? WEXITSTATUS(*st) : -1;
}

// Each entry's name is the text before its first '='; it is dropped when it appears in ohne or is
// set again in dazu. For dazu {"DISPLAY=:97"} an inherited DISPLAY=:0 gives way and the new value
// is appended at the end.
std::vector<std::string> Umgebung(const std::vector<std::string>& ohne,
                                  const std::vector<std::string>& dazu) {
    std::vector<std::string> u;
    for (char** e = environ; *e; ++e) {
        const std::string eintrag = *e;
        const std::string name = eintrag.substr(0, eintrag.find('='));
        bool weg = false;
        for (const auto& o : ohne) weg = weg || name == o;
        for (const auto& d : dazu) weg = weg || name == d.substr(0, d.find('='));
        if (!weg) u.push_back(eintrag);
    }
    u.insert(u.end(), dazu.begin(), dazu.end());
    return u;
}

// ---- XServer ----------------------------------------------------------------------------

namespace {

// Whether display n is in use: a lock file of a living process, or a socket that answers.
bool Belegt(int n) {
    // A lock file naming a live process, or one this process may not signal (EPERM still means it
    // exists), marks the display taken; a lock of a dead process does not.
    std::ifstream sperre("/tmp/.X" + std::to_string(n) + "-lock");
    if (sperre) {
        long pid = 0;
        sperre >> pid;
        if (pid > 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)) return true;
    }
    const std::string pfad = "/tmp/.X11-unix/X" + std::to_string(n);
    // Without a valid lock the socket decides, and no socket file means free.
    if (access(pfad.c_str(), F_OK) != 0) return false;
    const int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // If no socket can be made, the display counts as taken.
    if (s < 0) return true;
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    // Copying at most size - 1 bytes keeps the last byte of the zeroed struct as the terminator.
    std::strncpy(adresse.sun_path, pfad.c_str(), sizeof(adresse.sun_path) - 1);
    // A leftover socket file with no server behind it refuses the connection and counts as free.
    const bool antwortet = connect(s, reinterpret_cast<sockaddr*>(&adresse), sizeof(adresse)) == 0;
    close(s);
    return antwortet;
}

}  // namespace

// On failure fehler is set and prozess_ stays null, which Bereit reports.
XServer::XServer(const std::string& protokoll, int breite, int hoehe, std::string& fehler) {
    const std::string xvfb = ImPfad("Xvfb");
    if (xvfb.empty()) {
        fehler = "Xvfb is not installed (scripts/setup.sh installs the package xvfb)";
        return;
    }
    // For 1280 by 1024 this reads "1280x1024x24", a screen of depth 24.
    const std::string schirm = std::to_string(breite) + "x" + std::to_string(hoehe) + "x24";
    // Display numbers well away from the ones desktops and the usual wrappers take.
    for (int n = 97; n < 297; ++n) {
        if (Belegt(n)) continue;
        const std::string name = ":" + std::to_string(n);
        // -nolisten tcp keeps the server on its local socket; -noreset stops it from resetting
        // when its last client disconnects. Umgebung({}, {}) passes this process's environment
        // unchanged.
        auto p = std::make_unique<Prozess>(
            xvfb, std::vector<std::string>{name, "-screen", "0", schirm, "-nolisten", "tcp", "-noreset"},
            Umgebung({}, {}), protokoll);
        // Ready once it holds the display's lock file and takes connections; a server that ends
        // found the display taken meanwhile.
        const auto ende = Uhr::now() + std::chrono::seconds(20);
        bool bereit = false;
        while (!bereit && p->Laeuft() && Uhr::now() < ende) {
            Schlafen(Dauer(20));
            std::ifstream sperre("/tmp/.X" + std::to_string(n) + "-lock");
            long pid = 0;
            // The lock must carry this child's pid, so a server that took the display first is
            // never taken for ours; Laeuft is asked again after connecting in case the child ended
            // meanwhile.
            if (!(sperre >> pid) || pid != p->Pid()) continue;
            if (Display* d = XOpenDisplay(name.c_str())) {
                XCloseDisplay(d);
                bereit = p->Laeuft();
            }
        }
        if (bereit) {
            name_ = name;
            prozess_ = std::move(p);
            return;
        }
        // When it breaks here, p's destructor kills the hung server as the loop is left.
        if (p->Laeuft()) break;  // it neither ended nor came up: something else is wrong
    }
    // Reached after that break or after all 200 numbers from 97 to 296 failed.
    fehler = "no Xvfb could be started (see " + protokoll + ")";
}

XServer::~XServer() {
    if (!prozess_) return;
    // Asked to end, the server removes its lock file and socket.
    kill(prozess_->Pid(), SIGTERM);
    // A server not ended within 5 s is killed; the Prozess destructor then finds the status set
    // and does nothing.
    if (!prozess_->Warten(std::chrono::seconds(5))) prozess_->Toeten();
}

// ---- XVerbindung ------------------------------------------------------------------------

namespace {

// A window may vanish between the listing and the question about it: such errors are no reason
// to end the test process, which Xlib's default handler would do.
int FehlerUebergehen(Display*, XErrorEvent*) {
    return 0;
}

// dpy_ is kept as void* so the header needs no Xlib type; this casts it back.
Display* D(void* p) {
    return static_cast<Display*>(p);
}

// Reads one 32-bit CARDINAL. Xlib hands format-32 data back as an array of long, hence the read as
// unsigned long. A missing property, another type or another count gives nothing.
std::optional<unsigned long> Kardinal(Display* dpy, Window w, Atom name) {
    Atom typ = 0;
    int format = 0;
    unsigned long anzahl = 0, rest = 0;
    unsigned char* daten = nullptr;
    std::optional<unsigned long> wert;
    if (XGetWindowProperty(dpy, w, name, 0, 1, False, XA_CARDINAL, &typ, &format, &anzahl, &rest, &daten) ==
            Success &&
        daten && format == 32 && anzahl == 1)
        wert = *reinterpret_cast<unsigned long*>(daten);
    // Whatever Xlib allocated is freed, even when the checks failed.
    if (daten) XFree(daten);
    return wert;
}

// Asks for up to 1024 32-bit units, i.e. 4096 bytes, of UTF8_STRING; for format 8 anzahl counts
// bytes. A missing or differently typed property gives an empty string.
QString Utf8Eigenschaft(Display* dpy, Window w, Atom name) {
    Atom typ = 0;
    int format = 0;
    unsigned long anzahl = 0, rest = 0;
    unsigned char* daten = nullptr;
    QString text;
    if (XGetWindowProperty(dpy, w, name, 0, 1024, False, XInternAtom(dpy, "UTF8_STRING", False), &typ,
                           &format, &anzahl, &rest, &daten) == Success &&
        daten && format == 8)
        text = QString::fromUtf8(reinterpret_cast<const char*>(daten), static_cast<qsizetype>(anzahl));
    if (daten) XFree(daten);
    return text;
}

}  // namespace

XVerbindung::XVerbindung(const std::string& display) {
    // The handler is process-wide, so it covers every Display opened in this process.
    XSetErrorHandler(FehlerUebergehen);
    // A failed open leaves dpy_ null, which Offen reports and the destructor checks.
    dpy_ = XOpenDisplay(display.c_str());
}

XVerbindung::~XVerbindung() {
    if (dpy_) XCloseDisplay(D(dpy_));
}

// Only the root's direct children are examined, in XQueryTree's stacking order, bottom first; a
// window is kept when it is viewable and its _NET_WM_PID equals pid.
std::vector<Fenster> XVerbindung::FensterVon(pid_t pid) {
    std::vector<Fenster> liste;
    Display* dpy = D(dpy_);
    const Window wurzel = DefaultRootWindow(dpy);
    Window w0 = 0, w1 = 0;
    Window* kinder = nullptr;
    unsigned int anzahl = 0;
    if (!XQueryTree(dpy, wurzel, &w0, &w1, &kinder, &anzahl)) return liste;
    const Atom pidAtom = XInternAtom(dpy, "_NET_WM_PID", False);
    const Atom nameAtom = XInternAtom(dpy, "_NET_WM_NAME", False);
    for (unsigned int i = 0; i < anzahl; ++i) {
        const Window w = kinder[i];
        XWindowAttributes attr{};
        // A failing XGetWindowAttributes means the window went away after the listing.
        if (!XGetWindowAttributes(dpy, w, &attr) || attr.map_state != IsViewable) continue;
        const auto besitzer = Kardinal(dpy, w, pidAtom);
        if (!besitzer || *besitzer != static_cast<unsigned long>(pid)) continue;
        Fenster f;
        f.id = w;
        char* name = nullptr;
        // WM_NAME is read as Latin-1.
        if (XFetchName(dpy, w, &name) && name) {
            f.wmName = QString::fromLatin1(name);
            XFree(name);
        }
        f.titel = Utf8Eigenschaft(dpy, w, nameAtom);
        if (f.titel.isEmpty()) f.titel = f.wmName;
        int x = 0, y = 0;
        Window kind = 0;
        // Translating (0, 0) gives the inside top-left corner on the root; width and height from
        // the attributes exclude the border.
        XTranslateCoordinates(dpy, w, wurzel, 0, 0, &x, &y, &kind);
        f.rahmen = QRect(x, y, attr.width, attr.height);
        liste.push_back(f);
    }
    if (kinder) XFree(kinder);
    return liste;
}

// Reads from the root window, so whatever lies on screen there is captured, overlapping windows
// included. A failed XGetImage gives a null QImage.
QImage XVerbindung::Bildschirmfoto(QRect bereich) {
    Display* dpy = D(dpy_);
    XImage* bild = XGetImage(dpy, DefaultRootWindow(dpy), bereich.x(), bereich.y(),
                             static_cast<unsigned>(bereich.width()), static_cast<unsigned>(bereich.height()),
                             AllPlanes, ZPixmap);
    if (!bild) return {};
    QImage ergebnis(bereich.size(), QImage::Format_RGB32);
    // Each channel is taken by its mask and widened to 8 bits.
    auto kanal = [](unsigned long pixel, unsigned long maske) -> unsigned {
        // A zero mask returns 0 at once, since the search for the lowest set bit would never end.
        if (!maske) return 0;
        int schub = 0;
        while (!((maske >> schub) & 1)) ++schub;
        const unsigned long breite = maske >> schub;
        // With red_mask 0xFF0000, schub is 16 and breite 0xFF, so pixel 0x336699 gives 0x33 * 255
        // / 255 = 0x33; a 5-bit mask 0x1F would scale 31 up to 255.
        return static_cast<unsigned>(((pixel & maske) >> schub) * 255 / breite);
    };
    for (int y = 0; y < bereich.height(); ++y) {
        // Format_RGB32 stores one 32-bit QRgb per pixel, and qRgb sets alpha to 0xFF.
        auto* zeile = reinterpret_cast<QRgb*>(ergebnis.scanLine(y));
        for (int x = 0; x < bereich.width(); ++x) {
            const unsigned long p = XGetPixel(bild, x, y);
            zeile[x] =
                qRgb(static_cast<int>(kanal(p, bild->red_mask)), static_cast<int>(kanal(p, bild->green_mask)),
                     static_cast<int>(kanal(p, bild->blue_mask)));
        }
    }
    // XDestroyImage frees the image together with its pixel data.
    XDestroyImage(bild);
    return ergebnis;
}

bool XVerbindung::SchliessenAnfordern(unsigned long fenster) {
    Display* dpy = D(dpy_);
    const Atom protokolle = XInternAtom(dpy, "WM_PROTOCOLS", False);
    const Atom loeschen = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
    // A window manager sends the request only to a window that takes part in the protocol.
    Atom* liste = nullptr;
    int anzahl = 0;
    bool nimmtTeil = false;
    if (XGetWMProtocols(dpy, fenster, &liste, &anzahl)) {
        for (int i = 0; i < anzahl; ++i) nimmtTeil = nimmtTeil || liste[i] == loeschen;
        XFree(liste);
    }
    // Nothing is sent to a window without WM_DELETE_WINDOW in its WM_PROTOCOLS.
    if (!nimmtTeil) return false;
    XEvent e{};
    // The message has the form a window manager uses: type WM_PROTOCOLS, format 32, the
    // WM_DELETE_WINDOW atom first, then the timestamp, here CurrentTime.
    e.xclient.type = ClientMessage;
    e.xclient.window = fenster;
    e.xclient.message_type = protokolle;
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(loeschen);
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask X delivers the event to the client that created the window; XSync
    // flushes and waits, so the server has handled the request when this returns.
    const bool gesendet = XSendEvent(dpy, fenster, False, NoEventMask, &e) != 0;
    XSync(dpy, False);
    return gesendet;
}

QPoint XVerbindung::Zeiger() {
    Display* dpy = D(dpy_);
    Window wurzel = 0, kind = 0;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned int maske = 0;
    // XQueryPointer fails when the pointer is on another screen than this root, which answers (-1,
    // -1).
    if (!XQueryPointer(dpy, DefaultRootWindow(dpy), &wurzel, &kind, &x, &y, &wx, &wy, &maske))
        return {-1, -1};
    return {x, y};
}

}  // namespace e2e
