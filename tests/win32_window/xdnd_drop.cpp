// Drops files onto the window at a point of the X display in $DISPLAY, as a
// file manager does: by the XDND protocol, offering them as text/uri-list.
// Under Wine this reaches a window that accepts dropped files through the
// X11 driver's own drop handling, which hands them over as WM_DROPFILES.
//
//   xdnd_drop X Y FILE...
//
// Exit status 0 once the target has said it finished with the drop; 1 when
// no window there takes drops or it does not answer within 30 seconds.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <poll.h>

namespace {

using Clock = std::chrono::steady_clock;

struct Atoms {
    Atom aware, enter, position, status, drop, finished, selection, actionCopy, uriList;
    explicit Atoms(Display *display)
        : aware(XInternAtom(display, "XdndAware", False)), enter(XInternAtom(display, "XdndEnter", False)),
          position(XInternAtom(display, "XdndPosition", False)), status(XInternAtom(display, "XdndStatus", False)),
          drop(XInternAtom(display, "XdndDrop", False)), finished(XInternAtom(display, "XdndFinished", False)),
          selection(XInternAtom(display, "XdndSelection", False)),
          actionCopy(XInternAtom(display, "XdndActionCopy", False)),
          uriList(XInternAtom(display, "text/uri-list", False))
    {
    }
};

// A file name as a file: address, every byte outside the unreserved set escaped.
std::string fileUri(const std::string &path)
{
    std::string uri = "file://";
    for (unsigned char c : path) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri;
}

// The XDND version of the innermost window at x, y that takes drops; 0 when none does.
long awareWindowAt(Display *display, const Atoms &atoms, int x, int y, Window &found)
{
    Window from = DefaultRootWindow(display), child = None;
    int tx, ty;
    while (XTranslateCoordinates(display, DefaultRootWindow(display), from, x, y, &tx, &ty, &child) && child != None)
        from = child;
    for (Window window = from; window != None;) {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(display, window, atoms.aware, 0, 1, False, XA_ATOM, &type, &format, &count, &after,
                               &data) == Success &&
            data != nullptr && count == 1) {
            const long version = *reinterpret_cast<long *>(data);
            XFree(data);
            found = window;
            return version;
        }
        if (data != nullptr)
            XFree(data);
        Window root, parent, *children = nullptr;
        unsigned int childCount;
        if (!XQueryTree(display, window, &root, &parent, &children, &childCount))
            break;
        if (children != nullptr)
            XFree(children);
        window = parent == root ? None : parent;
    }
    return 0;
}

void sendClientMessage(Display *display, Window target, Atom type, long l0, long l1, long l2, long l3, long l4)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = l0;
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(display, target, False, NoEventMask, &event);
    XFlush(display);
}

// Hands the files over to whoever asks for the drag's data.
void answerRequest(Display *display, const Atoms &atoms, const XSelectionRequestEvent &request, const std::string &uris)
{
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = None;
    if (request.target == atoms.uriList && request.property != None) {
        XChangeProperty(display, request.requestor, request.property, atoms.uriList, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(uris.data()), static_cast<int>(uris.size()));
        reply.xselection.property = request.property;
    }
    XSendEvent(display, request.requestor, False, NoEventMask, &reply);
    XFlush(display);
}

// Serves data requests until a client message of `type` comes to `source`,
// at most until `deadline`; the message, or nothing.
bool awaitMessage(Display *display, const Atoms &atoms, Window source, Atom type, const std::string &uris,
                  Clock::time_point deadline, XClientMessageEvent &message)
{
    while (Clock::now() < deadline) {
        if (!XPending(display)) {
            pollfd connection{ConnectionNumber(display), POLLIN, 0};
            ::poll(&connection, 1, 50);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == SelectionRequest)
            answerRequest(display, atoms, event.xselectionrequest, uris);
        else if (event.type == ClientMessage && event.xclient.window == source && event.xclient.message_type == type) {
            message = event.xclient;
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: xdnd_drop X Y FILE...\n");
        return 2;
    }
    const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
    std::string uris;
    for (int i = 3; i < argc; ++i)
        uris += fileUri(argv[i]) + "\r\n";

    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "xdnd_drop: cannot open the display\n");
        return 1;
    }
    const Atoms atoms(display);
    const Window source = XCreateSimpleWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, atoms.selection, source, CurrentTime);

    Window target = None;
    const long version = awareWindowAt(display, atoms, x, y, target);
    if (version == 0) {
        std::fprintf(stderr, "xdnd_drop: no window at %d,%d takes drops\n", x, y);
        return 1;
    }
    const long used = version < 5 ? version : 5;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
    XClientMessageEvent reply{};
    sendClientMessage(display, target, atoms.enter, static_cast<long>(source), used << 24,
                      static_cast<long>(atoms.uriList), None, None);
    sendClientMessage(display, target, atoms.position, static_cast<long>(source), 0, (long{x} << 16) | y, CurrentTime,
                      static_cast<long>(atoms.actionCopy));
    if (!awaitMessage(display, atoms, source, atoms.status, uris, deadline, reply)) {
        std::fprintf(stderr, "xdnd_drop: the window did not answer the drag\n");
        return 1;
    }
    if ((reply.data.l[1] & 1) == 0) {
        std::fprintf(stderr, "xdnd_drop: the window refused the drag\n");
        return 1;
    }
    sendClientMessage(display, target, atoms.drop, static_cast<long>(source), 0, CurrentTime, 0, 0);
    if (!awaitMessage(display, atoms, source, atoms.finished, uris, deadline, reply)) {
        std::fprintf(stderr, "xdnd_drop: the window did not finish the drop\n");
        return 1;
    }
    XDestroyWindow(display, source);
    XCloseDisplay(display);
    return 0;
}
