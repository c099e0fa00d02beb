#pragma once
// The end-to-end run's access to the operating system and to a virtual X server: child
// processes with time limits, an Xvfb on a free display, and a client connection that finds
// windows, takes screenshots and sends the window manager's close request. No X header leaks
// out of this file, so the test code can use Qt freely.
#include <sys/types.h>

#include <QImage>
#include <QRect>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

using Dauer = std::chrono::milliseconds;

// The full path of a program found on PATH, or empty.
std::string ImPfad(const std::string& name);

// A child process. It dies with the test process (also when the test crashes) and is killed
// when the object goes.
class Prozess {
  public:
    // Starts `programm` (a full path) with `argumente` and exactly the environment `umgebung`;
    // its output goes to `protokoll` (appended).
    Prozess(const std::string& programm, const std::vector<std::string>& argumente,
            const std::vector<std::string>& umgebung, const std::string& protokoll);
    ~Prozess();
    Prozess(const Prozess&) = delete;
    Prozess& operator=(const Prozess&) = delete;

    pid_t Pid() const { return pid_; }
    // Waits up to `frist` for the end; answers the raw wait status, or nothing if it still runs.
    std::optional<int> Warten(Dauer frist);
    bool Laeuft();
    // Stops the process and waits until it is stopped; Fortsetzen lets it run on.
    bool Anhalten(Dauer frist);
    void Fortsetzen();
    void Toeten();

  private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Runs a command to its end within `frist`; answers its exit code, or -1 (timed out, killed
// and failed to start alike).
int Ausfuehren(const std::vector<std::string>& befehl, const std::vector<std::string>& umgebung,
               const std::string& protokoll, Dauer frist);

// The environment of this process without the given variables, plus `dazu`.
std::vector<std::string> Umgebung(const std::vector<std::string>& ohne, const std::vector<std::string>& dazu);

// An Xvfb on a display that no other server uses: the lock files and sockets of the displays
// are checked, and a display taken meanwhile by someone else makes it go on to the next one.
class XServer {
  public:
    // `fehler` gets the reason when no server could be started.
    XServer(const std::string& protokoll, int breite, int hoehe, std::string& fehler);
    ~XServer();
    bool Bereit() const { return prozess_ != nullptr; }
    const std::string& Name() const { return name_; }

  private:
    std::unique_ptr<Prozess> prozess_;
    std::string name_;
};

struct Fenster {
    unsigned long id = 0;
    QString titel;  // _NET_WM_NAME (UTF-8), else WM_NAME
    QString wmName;
    QRect rahmen;  // the client area in root coordinates
};

// A client connection to the X server.
class XVerbindung {
  public:
    explicit XVerbindung(const std::string& display);
    ~XVerbindung();
    XVerbindung(const XVerbindung&) = delete;
    XVerbindung& operator=(const XVerbindung&) = delete;
    bool Offen() const { return dpy_ != nullptr; }

    // The viewable top-level windows of process `pid` (by _NET_WM_PID).
    std::vector<Fenster> FensterVon(pid_t pid);
    // The screen contents in `bereich` (root coordinates) as 0xRRGGBB pixels.
    QImage Bildschirmfoto(QRect bereich);
    // Sends the window manager's close request (WM_PROTOCOLS / WM_DELETE_WINDOW) to a window.
    bool SchliessenAnfordern(unsigned long fenster);
    // Where the pointer is, in root coordinates.
    QPoint Zeiger();

  private:
    void* dpy_ = nullptr;
};

}  // namespace e2e
