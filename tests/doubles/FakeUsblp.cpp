// SPDX-License-Identifier: Apache-2.0
// A preloaded double of the kernel's usblp driver: it plays /dev/usb/lp*
// nodes whose printers are printer-emulator processes, so that the port
// library's usblp code runs unchanged in the tests.
//
//   PS_FAKE_USBLP="MINOR:BUS:ADDRESS:SERIAL:SOCKET;..."   one node per entry
//   SERIAL: the USB serial-number string; empty for none
//
// What it plays, as usblp and sysfs do it:
//  - /dev/usb lists lpMINOR; stat gives a character device (major 180);
//  - /sys/class/usbmisc/lpMINOR/device/ holds the interface's
//    bInterfaceNumber and ieee1284_id (asked of the printer when read; none
//    when it does not answer), device/../ the device's idVendor,
//    manufacturer ("Quillory"), serial (when it has one), busnum and devnum;
//  - open takes the node for one user at a time (EBUSY otherwise; another
//    process holds it through an flock on "SOCKET.lock"); a printer that
//    does not answer gives ENODEV;
//  - non-blocking read answers EAGAIN until a bulk-IN transfer brought
//    bytes, poll reports POLLIN for them and POLLOUT when a write is done;
//  - the ioctls LPIOC_GET_DEVICE_ID (with the 2-byte length prefix),
//    LPGETSTATUS and LPIOC_GET_BUS_ADDRESS;
//  - once the printer went away (the emulator closed the connection),
//    read, write and ioctl fail with ENODEV and poll reports POLLHUP|POLLERR.
// Every other file, descriptor and call passes through untouched.
#include "VusbLink.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

using namespace fakeusb;

constexpr const char *kFolder = "/dev/usb";
constexpr unsigned kUsblpMajor = 180;
constexpr unsigned long kLpGetStatus = 0x060b;
constexpr unsigned kGetDeviceIdNr = 1;
constexpr unsigned kGetBusAddressNr = 5;
constexpr uint32_t kPrefetch = 65536;
constexpr int kBlockingReadMs = 60000;

struct TNode
{
    int minor = -1;
    int bus = -1;
    int address = -1;
    std::string serial;
    std::string socket;
};

struct TOpenNode
{
    std::mutex lock;
    TNode node;
    TVusbLink link;
    std::vector<uint8_t> inbox;   // bytes of a bulk-IN transfer not read yet
    int busyLock = -1;
    bool blocking = false;
};

template <typename F>
F Real(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// The functions behind ours, looked up once.
using TOpen = int (*)(const char *, int, ...);
using TClose = int (*)(int);
using TPoll = int (*)(struct pollfd *, nfds_t, int);
TOpen RealOpen()
{
    static const TOpen f = Real<TOpen>("open");
    return f;
}
TClose RealClose()
{
    static const TClose f = Real<TClose>("close");
    return f;
}
TPoll RealPoll()
{
    static const TPoll f = Real<TPoll>("poll");
    return f;
}

std::mutex g_mutex;
std::map<int, std::shared_ptr<TOpenNode>> g_open;
std::atomic<int> g_openCount {0};
std::string g_listing;   // the folder that stands for /dev/usb

std::vector<TNode> Nodes()
{
    std::vector<TNode> nodes;
    for (const auto &e : ParseEntries(getenv("PS_FAKE_USBLP"), 5)) {
        TNode n;
        n.minor = std::atoi(e[0].c_str());
        n.bus = std::atoi(e[1].c_str());
        n.address = std::atoi(e[2].c_str());
        n.serial = e[3];
        n.socket = e[4];
        nodes.push_back(n);
    }
    return nodes;
}

bool NodeOfMinor(const std::string &digits, TNode &node)
{
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int minor = std::atoi(digits.c_str());
    for (const TNode &n : Nodes()) {
        if (n.minor == minor) {
            node = n;
            return true;
        }
    }
    return false;
}

bool NodeOfPath(const char *path, TNode &node)
{
    return path && std::strncmp(path, "/dev/usb/lp", 11) == 0 && NodeOfMinor(path + 11, node);
}

// "/sys/class/usbmisc/lpN/device/NAME" (the printer interface) and
// ".../device/../NAME" (the USB device): the text of the attribute, as the
// kernel shows it. ieee1284_id is the device ID usblp read (without its
// length prefix and without a newline); a printer that does not answer
// has none.
bool SysfsAttribute(const char *path, std::string &text)
{
    static const std::string kHead = "/sys/class/usbmisc/lp";
    static const std::string kInterface = "/device/";
    static const std::string kDevice = "/device/../";
    const std::string p = path ? path : "";
    const size_t middle = p.find(kInterface);
    TNode node;
    if (p.compare(0, kHead.size(), kHead) != 0 || middle == std::string::npos
        || !NodeOfMinor(p.substr(kHead.size(), middle - kHead.size()), node))
        return false;
    text.clear();
    if (p.compare(middle, kDevice.size(), kDevice) == 0) {
        const std::string name = p.substr(middle + kDevice.size());
        if (name == "idVendor")
            text = "32f1\n";
        else if (name == "manufacturer")
            text = "Quillory\n";
        else if (name == "serial" && !node.serial.empty())
            text = node.serial + "\n";
        else if (name == "busnum")
            text = std::to_string(node.bus) + "\n";
        else if (name == "devnum")
            text = std::to_string(node.address) + "\n";
        return true;
    }
    const std::string name = p.substr(middle + kInterface.size());
    if (name == "bInterfaceNumber") {
        text = "00\n";
    } else if (name == "ieee1284_id") {
        TVusbLink link;
        std::vector<uint8_t> reply;
        if (link.Connect(node.socket) && link.DeviceId(reply) && reply.size() > 2)
            text.assign(reply.begin() + 2, reply.end());
    }
    return true;
}

// A read-only file of the text; ENOENT for an attribute the device lacks.
int OpenText(const std::string &text)
{
    if (text.empty()) {
        errno = ENOENT;
        return -1;
    }
    const int fd = memfd_create("fake-sysfs", MFD_CLOEXEC);
    if (fd >= 0 && (pwrite(fd, text.data(), text.size(), 0) != ssize_t(text.size()))) {
        RealClose()(fd);
        return -1;
    }
    return fd;
}

std::shared_ptr<TOpenNode> OpenNodeOf(int fd)
{
    if (g_openCount.load() == 0)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_mutex);
    const auto it = g_open.find(fd);
    return it == g_open.end() ? nullptr : it->second;
}

void EmptyFolder(const std::string &folder)
{
    static const auto realOpendir = Real<DIR *(*)(const char *)>("opendir");
    if (DIR *dir = realOpendir(folder.c_str())) {
        while (dirent *e = readdir(dir)) {
            if (e->d_name[0] != '.')
                unlink((folder + "/" + e->d_name).c_str());
        }
        closedir(dir);
    }
}

// A folder with one empty file per node, listed in place of /dev/usb.
std::string ListingFolder()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_listing.empty()) {
        char pattern[] = "/tmp/fake-usblp-XXXXXX";
        if (!mkdtemp(pattern))
            return {};
        g_listing = pattern;
    }
    EmptyFolder(g_listing);
    for (const TNode &n : Nodes()) {
        const int fd = RealOpen()((g_listing + "/lp" + std::to_string(n.minor)).c_str(),
                                  O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0)
            RealClose()(fd);
    }
    return g_listing;
}

struct TListingCleanup
{
    ~TListingCleanup()
    {
        if (g_listing.empty())
            return;
        EmptyFolder(g_listing);
        rmdir(g_listing.c_str());
    }
} g_cleanup;

template <typename TStat>
void FillCharDevice(const TNode &node, TStat *buf)
{
    std::memset(buf, 0, sizeof *buf);
    buf->st_mode = S_IFCHR | 0660;
    buf->st_rdev = makedev(kUsblpMajor, unsigned(node.minor));
    buf->st_nlink = 1;
}

// stat of a node: present while its printer's socket is.
template <typename TStat>
bool StatNode(const char *path, TStat *buf, int &result)
{
    TNode node;
    if (!NodeOfPath(path, node))
        return false;
    if (access(node.socket.c_str(), F_OK) != 0) {
        errno = ENOENT;
        result = -1;
    } else {
        FillCharDevice(node, buf);
        result = 0;
    }
    return true;
}

// usblp lets one user at a time have a node; another process shows up as
// an flock held on the printer's lock file.
int TakeNode(const TNode &node)
{
    const int fd = RealOpen()((node.socket + ".lock").c_str(),
                                                                 O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0)
        return fd;
    if (fd >= 0)
        RealClose()(fd);
    return -1;
}

int OpenNode(const TNode &node, int flags)
{
    auto open = std::make_shared<TOpenNode>();
    open->node = node;
    open->blocking = (flags & O_NONBLOCK) == 0;
    open->busyLock = TakeNode(node);
    if (open->busyLock < 0) {
        errno = EBUSY;
        return -1;
    }
    if (!open->link.Connect(node.socket)) {
        RealClose()(open->busyLock);
        errno = ENODEV;
        return -1;
    }
    const int fd = eventfd(0, (flags & O_CLOEXEC) ? EFD_CLOEXEC : 0);
    if (fd < 0) {
        RealClose()(open->busyLock);
        return -1;
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    g_open[fd] = open;
    ++g_openCount;
    return fd;
}

ssize_t Gone()
{
    errno = ENODEV;
    return -1;
}

// One bulk-IN transfer into the inbox; false when the printer is gone.
bool Fetch(TOpenNode &n, int timeoutMs)
{
    uint8_t status = 0;
    std::vector<uint8_t> bytes;
    if (!n.link.Read(kPrefetch, timeoutMs, status, bytes))
        return false;
    if (status == kOk)
        n.inbox.insert(n.inbox.end(), bytes.begin(), bytes.end());
    return true;
}

ssize_t ReadNode(TOpenNode &n, void *buf, size_t count)
{
    std::lock_guard<std::mutex> lock(n.lock);
    if (n.inbox.empty() && !Fetch(n, n.blocking ? kBlockingReadMs : 0))
        return Gone();
    if (n.inbox.empty()) {
        errno = EAGAIN;
        return -1;
    }
    const size_t take = std::min(count, n.inbox.size());
    std::memcpy(buf, n.inbox.data(), take);
    n.inbox.erase(n.inbox.begin(), n.inbox.begin() + long(take));
    return ssize_t(take);
}

ssize_t WriteNode(TOpenNode &n, const void *buf, size_t count)
{
    std::lock_guard<std::mutex> lock(n.lock);
    uint32_t accepted = 0;
    if (!n.link.Write(static_cast<const uint8_t *>(buf), uint32_t(count), accepted))
        return Gone();
    return ssize_t(accepted);
}

short NodeEvents(TOpenNode &n, short wanted, bool mayWait, int timeoutMs)
{
    std::lock_guard<std::mutex> lock(n.lock);
    if (!n.link.Alive())
        return POLLHUP | POLLERR;
    short events = short(wanted & POLLOUT);   // writes are done when write returns
    if ((wanted & POLLIN) && n.inbox.empty() && mayWait && !Fetch(n, timeoutMs))
        return POLLHUP | POLLERR;
    if ((wanted & POLLIN) && !n.inbox.empty())
        events |= POLLIN;
    return events;
}

int IoctlNode(TOpenNode &n, unsigned long request, void *arg)
{
    std::lock_guard<std::mutex> lock(n.lock);
    if (!n.link.Alive())
        return int(Gone());
    if (request == kLpGetStatus) {
        uint8_t status = 0;
        if (!n.link.Status(status))
            return int(Gone());
        *static_cast<int *>(arg) = status;
        return 0;
    }
    if (_IOC_TYPE(request) == 'P' && _IOC_DIR(request) == _IOC_READ && _IOC_NR(request) == kGetDeviceIdNr) {
        std::vector<uint8_t> reply;
        if (!n.link.DeviceId(reply))
            return int(Gone());
        std::memcpy(arg, reply.data(), std::min<size_t>(reply.size(), _IOC_SIZE(request)));
        return 0;
    }
    if (_IOC_TYPE(request) == 'P' && _IOC_NR(request) == kGetBusAddressNr && _IOC_SIZE(request) >= 2 * sizeof(int)) {
        const int place[2] = {n.node.bus, n.node.address};
        std::memcpy(arg, place, sizeof place);
        return 0;
    }
    errno = EINVAL;
    return -1;
}

template <typename TStat>
int StatOrPass(int (*real)(const char *, TStat *), const char *path, TStat *buf)
{
    int result = 0;
    return StatNode(path, buf, result) ? result : real(path, buf);
}

template <typename TStat>
int FstatOrPass(int (*real)(int, TStat *), int fd, TStat *buf)
{
    const auto n = OpenNodeOf(fd);
    if (!n)
        return real(fd, buf);
    FillCharDevice(n->node, buf);
    return 0;
}

int OpenOrPass(TOpen real, const char *path, int flags, va_list args)
{
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? mode_t(va_arg(args, int)) : 0;
    TNode node;
    if (NodeOfPath(path, node))
        return OpenNode(node, flags);
    if (std::string text; SysfsAttribute(path, text))
        return OpenText(text);
    return real(path, flags, mode);
}

} // namespace

extern "C" {

// Tells a test that the double is preloaded.
int ps_fake_usblp_loaded(void)
{
    return 1;
}

DIR *opendir(const char *name)
{
    static const auto real = Real<DIR *(*)(const char *)>("opendir");
    if (name && std::strcmp(name, kFolder) == 0 && !Nodes().empty()) {
        const std::string folder = ListingFolder();
        return real(folder.c_str());
    }
    return real(name);
}

int stat(const char *path, struct stat *buf)
{
    static const auto real = Real<int (*)(const char *, struct stat *)>("stat");
    return StatOrPass(real, path, buf);
}

int lstat(const char *path, struct stat *buf)
{
    static const auto real = Real<int (*)(const char *, struct stat *)>("lstat");
    return StatOrPass(real, path, buf);
}

int stat64(const char *path, struct stat64 *buf)
{
    static const auto real = Real<int (*)(const char *, struct stat64 *)>("stat64");
    return StatOrPass(real, path, buf);
}

int lstat64(const char *path, struct stat64 *buf)
{
    static const auto real = Real<int (*)(const char *, struct stat64 *)>("lstat64");
    return StatOrPass(real, path, buf);
}

int fstat(int fd, struct stat *buf)
{
    static const auto real = Real<int (*)(int, struct stat *)>("fstat");
    return FstatOrPass(real, fd, buf);
}

int fstat64(int fd, struct stat64 *buf)
{
    static const auto real = Real<int (*)(int, struct stat64 *)>("fstat64");
    return FstatOrPass(real, fd, buf);
}

int open(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const int fd = OpenOrPass(RealOpen(), path, flags, args);
    va_end(args);
    return fd;
}

int open64(const char *path, int flags, ...)
{
    static const auto real = Real<TOpen>("open64");
    va_list args;
    va_start(args, flags);
    const int fd = OpenOrPass(real, path, flags, args);
    va_end(args);
    return fd;
}

int close(int fd)
{
    if (g_openCount.load() > 0) {
        std::shared_ptr<TOpenNode> n;
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            const auto it = g_open.find(fd);
            if (it != g_open.end()) {
                n = it->second;
                g_open.erase(it);
                --g_openCount;
            }
        }
        if (n) {
            std::lock_guard<std::mutex> lock(n->lock);
            n->link.Close();
            RealClose()(n->busyLock);
        }
    }
    return RealClose()(fd);
}

ssize_t read(int fd, void *buf, size_t count)
{
    if (const auto n = OpenNodeOf(fd))
        return ReadNode(*n, buf, count);
    static const auto real = Real<ssize_t (*)(int, void *, size_t)>("read");
    return real(fd, buf, count);
}

ssize_t write(int fd, const void *buf, size_t count)
{
    if (const auto n = OpenNodeOf(fd))
        return WriteNode(*n, buf, count);
    static const auto real = Real<ssize_t (*)(int, const void *, size_t)>("write");
    return real(fd, buf, count);
}

int ioctl(int fd, unsigned long request, ...)
{
    va_list args;
    va_start(args, request);
    void *arg = va_arg(args, void *);
    va_end(args);
    if (const auto n = OpenNodeOf(fd))
        return IoctlNode(*n, request, arg);
    static const auto real = Real<int (*)(int, unsigned long, ...)>("ioctl");
    return real(fd, request, arg);
}

// Our nodes are answered here (waiting only when one node alone waits for
// bytes); other descriptors in the same call are polled without waiting.
int poll(struct pollfd *fds, nfds_t nfds, int timeout)
{
    std::vector<std::shared_ptr<TOpenNode>> nodes(nfds);
    size_t ours = 0;
    for (nfds_t i = 0; i < nfds; ++i)
        ours += (nodes[i] = OpenNodeOf(fds[i].fd)) != nullptr;
    if (ours == 0)
        return RealPoll()(fds, nfds, timeout);
    int ready = 0;
    for (nfds_t i = 0; i < nfds; ++i) {
        if (!nodes[i]) {
            fds[i].revents = 0;
            if (fds[i].fd >= 0)
                ready += RealPoll()(&fds[i], 1, 0) > 0;
            continue;
        }
        const bool mayWait = nfds == 1 && timeout != 0;
        fds[i].revents = NodeEvents(*nodes[i], fds[i].events, mayWait, timeout < 0 ? kBlockingReadMs : timeout);
        ready += fds[i].revents != 0;
    }
    return ready;
}

} // extern "C"
