#include "core/listing/treescan.h"

#include "core/listing/filekinds.h"
#include "core/listing/folderpath.h"
#include "core/listing/naturalorder.h"
#include "core/platform/filesystem.h"

#include <QHash>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// One folder met on the walk. Written only by the job that reads it, read once the walk
// has ended.
struct Node {
    QByteArray name; // in its parent; the chosen folder's whole path for the root
    Node *parent = nullptr;
    int depth = 0;
    QList<ListedFile> files;
    std::vector<Node *> children;
    QString shownName; // as the folder tree shows it
    bool unreadable = false;
    bool leftOut = false; // not entered: another file system, gone meanwhile, met twice
    bool sorted = false;  // its files are in order already
    // The folder read under another path already (the same device and inode): which of
    // the two it is listed under is decided once the tree's order is known.
    Node *sameAs = nullptr;
};

// A folder to read: its node, and the folder it is in, open, so that it is reached by one
// lookup of its own name. A folder's descriptor stays open while jobs of its subfolders
// wait, and closes with the last of them.
struct Job {
    Node *node;
    std::shared_ptr<const platform::DirectoryHandle> parent;
};

// What tells a folder met again: its device and inode.
struct DeviceInode {
    quint64 device;
    quint64 inode;
    bool operator==(const DeviceInode &) const = default;
};
size_t qHash(const DeviceInode &key, size_t seed) noexcept
{
    return qHashMulti(seed, key.device, key.inode);
}

class TreeWalk {
public:
    TreeWalk(const platform::FileSystem &fileSystem, CodePage namesPage, FileKinds kinds,
             int threads)
        : m_fileSystem(fileSystem), m_page(namesPage), m_kinds(kinds), m_threads(threads)
    {}

    // Reads the root (the chosen folder) on the calling thread, then the folders below on
    // the walk's threads; fails where the root cannot be read.
    Outcome<void> walk(const QByteArray &directory, QList<ListedFile> &subdirectories)
    {
        m_root = newNode(directory, nullptr);
        // "." through a handle that followed the path: the chosen folder may be a link. Where
        // the path cannot be followed, opening it says why.
        const platform::DirectoryHandle lookup = m_fileSystem.openDirectory(directory);
        Outcome<platform::OpenedFolder> opened =
            lookup.isOpen() ? m_fileSystem.openFolderBelow(lookup, ".")
                            : m_fileSystem.openFolderBelow(platform::DirectoryHandle(), directory);
        if (!opened)
            return opened.failure();
        m_device = opened.value().identity.device;
        m_seen.insert({opened.value().identity.device, opened.value().identity.inode}, m_root);
        std::vector<Job> below;
        if (Outcome<void> read =
                readFolder(*m_root, std::move(opened).value(), below, &subdirectories);
            !read)
            return read;
        runJobs(std::move(below));
        return {};
    }

    Node *root() const { return m_root; }
    bool anyEightBit() const { return m_anyEightBit; }
    // The folders met under a second path, not read there.
    std::vector<Node *> metTwice() const
    {
        std::vector<Node *> twice;
        for (const std::unique_ptr<Node> &node : m_nodes) {
            if (node->sameAs)
                twice.push_back(node.get());
        }
        return twice;
    }

private:
    Node *newNode(QByteArray name, Node *parent)
    {
        auto node = std::make_unique<Node>();
        node->name = std::move(name);
        node->parent = parent;
        node->depth = parent ? parent->depth + 1 : 0;
        const std::lock_guard lock(m_mutex);
        m_nodes.push_back(std::move(node));
        return m_nodes.back().get();
    }

    // Reads one opened folder into its node; the jobs of its subfolders go to below.
    Outcome<void> readFolder(Node &node, platform::OpenedFolder opened, std::vector<Job> &below,
                             QList<ListedFile> *subdirectories)
    {
        auto handle = std::make_shared<const platform::DirectoryHandle>(std::move(opened.handle));
        const bool deeper = node.depth < maxTreeDepth;
        bool eightBit = false;
        std::vector<Node *> children;
        const auto wanted = [](QByteArrayView name) { return !name.startsWith('.'); };
        const auto add = [&](QByteArrayView name, platform::EntryKind kind, bool link) {
            if (kind == platform::EntryKind::RegularFile) {
                if (isListedName(name, m_kinds)) {
                    node.files.append(listedFileOf(name));
                    eightBit = eightBit || isEightBitText(name);
                }
                return;
            }
            if (kind != platform::EntryKind::Directory)
                return;
            if (subdirectories)
                subdirectories->append({name.toByteArray(), shownFileName(name, m_page)});
            if (!link && deeper)
                children.push_back(newNode(name.toByteArray(), &node));
        };
        const Outcome<void> read = m_fileSystem.readFolder(*handle, wanted, add);
        if (!read) {
            node.files.clear();
            // Nodes made for its subfolders stay in the walk's list, unread and unlisted.
            return read;
        }
        node.files.squeeze();
        for (Node *child : children) {
            child->shownName = shownFileName(child->name, m_page);
            below.push_back({child, handle});
        }
        node.children = std::move(children);
        // Without names in an unknown code page, the folder's order is known at once, on
        // this thread; with them it waits for the code page of all the names.
        if (!eightBit || m_page != CodePage::Auto) {
            showEightBitNames(node.files, m_page);
            sortInNaturalOrder(node.files);
            node.sorted = true;
        } else {
            const std::lock_guard lock(m_mutex);
            m_anyEightBit = true;
        }
        return {};
    }

    void runJob(const Job &job, std::vector<Job> &below)
    {
        Node &node = *job.node;
        Outcome<platform::OpenedFolder> opened =
            m_fileSystem.openFolderBelow(*job.parent, node.name);
        if (!opened) {
            const int error = opened.failure().systemError;
            // Gone meanwhile, or put in place by a link or a file: nothing to read there.
            if (error == ENOENT || error == ELOOP || error == ENOTDIR)
                node.leftOut = true;
            else
                node.unreadable = true;
            return;
        }
        const platform::FileIdentity &identity = opened.value().identity;
        {
            const std::lock_guard lock(m_mutex);
            if (identity.device != m_device) {
                node.leftOut = true;
                return;
            }
            // Read once: under whichever path the walk comes to first, and listed under the
            // one first in the tree's order (listUnderFirstPath).
            if (Node *seen = m_seen.value({identity.device, identity.inode})) {
                node.sameAs = seen;
                node.leftOut = true;
                return;
            }
            m_seen.insert({identity.device, identity.inode}, &node);
        }
        if (!readFolder(node, std::move(opened).value(), below, nullptr))
            node.unreadable = true;
    }

    // The folders below, last in first out, so that a walk holds few folders open at once:
    // those on the way down to the ones being read.
    void runJobs(std::vector<Job> jobs)
    {
        if (jobs.empty())
            return;
        m_jobs = std::move(jobs);
        std::vector<std::thread> workers;
        const int extra = std::max(0, m_threads - 1);
        for (int i = 0; i < extra; ++i) {
            try {
                workers.emplace_back([this] { work(); });
            } catch (const std::system_error &) {
                break; // no more threads: fewer do the work
            }
        }
        work();
        for (std::thread &worker : workers)
            worker.join();
    }

    void work()
    {
        std::vector<Job> below;
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return !m_jobs.empty() || m_busy == 0; });
            if (m_jobs.empty())
                return;
            const Job job = std::move(m_jobs.back());
            m_jobs.pop_back();
            ++m_busy;
            lock.unlock();
            below.clear();
            runJob(job, below);
            lock.lock();
            --m_busy;
            for (Job &next : below)
                m_jobs.push_back(std::move(next));
            if (!below.empty() || m_busy == 0)
                m_wake.notify_all();
        }
    }

    const platform::FileSystem &m_fileSystem;
    const CodePage m_page;
    const FileKinds m_kinds;
    const int m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<std::unique_ptr<Node>> m_nodes;
    std::vector<Job> m_jobs;
    int m_busy = 0;
    QHash<DeviceInode, Node *> m_seen;
    quint64 m_device = 0;
    Node *m_root = nullptr;
    bool m_anyEightBit = false;
};

// The files of every folder still waiting for the code page of all the names: told from
// those of all folders together, as for one folder.
void showWaitingEightBitNames(Node &root, CodePage page)
{
    CodePageDetector detector;
    std::vector<Node *> waiting;
    std::vector<Node *> stack{&root};
    while (!stack.empty()) {
        Node *node = stack.back();
        stack.pop_back();
        if (!node->sorted) {
            waiting.push_back(node);
            for (const ListedFile &file : std::as_const(node->files)) {
                if (file.ownText.isNull() && isEightBitText(file.name))
                    detector.add(file.name);
            }
        }
        for (Node *child : node->children)
            stack.push_back(child);
    }
    const CodePage resolved = resolveCodePage(page, detector);
    for (Node *node : waiting) {
        showEightBitNames(node->files, resolved);
        sortInNaturalOrder(node->files);
        node->sorted = true;
    }
}

// The subfolders of a node in natural order, by their shown names; those not entered left
// out, but for those met twice where asked.
std::vector<Node *> childrenInOrder(const Node &node, bool withThoseMetTwice = false)
{
    QList<ListedFile> names;
    names.reserve(qsizetype(node.children.size()));
    for (size_t i = 0; i < node.children.size(); ++i) {
        const Node *child = node.children[i];
        if (!child->leftOut || (withThoseMetTwice && child->sameAs))
            names.append({child->name, child->shownName, quint32(i)});
    }
    sortInNaturalOrder(names);
    std::vector<Node *> ordered;
    ordered.reserve(size_t(names.size()));
    for (const ListedFile &name : std::as_const(names))
        ordered.push_back(node.children[name.folder]);
    return ordered;
}

// A folder met under two paths (a bind mount) was read under the one the walk came to
// first, which depends on the threads; it is listed under the one first in the tree's
// order, so that every listing of the tree is the same. Both name the same folder, so what
// was read under one is the other's.
void listUnderFirstPath(Node &root, std::vector<Node *> &twice)
{
    if (twice.empty())
        return;
    // Each folder's place in the tree's order, the folders met twice leaving nothing below.
    QHash<const Node *, qsizetype> rank;
    std::vector<Node *> stack{&root};
    while (!stack.empty()) {
        Node *node = stack.back();
        stack.pop_back();
        rank.insert(node, rank.size());
        if (node->leftOut && !node->sameAs)
            continue;
        const std::vector<Node *> children = childrenInOrder(*node, true);
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            stack.push_back(*child);
    }
    // For each folder read, the first of its paths in the tree's order.
    QHash<Node *, Node *> firstOf;
    for (Node *node : twice) {
        Node *read = node->sameAs;
        if (!rank.contains(node) || !rank.contains(read))
            continue;
        Node *&first = firstOf[read];
        if (!first)
            first = read;
        if (rank.value(node) < rank.value(first))
            first = node;
    }
    for (auto it = firstOf.cbegin(); it != firstOf.cend(); ++it) {
        Node *read = it.key();
        Node *first = it.value();
        if (first == read)
            continue;
        // What was read goes to the first path: the folder's files and its subfolders.
        first->files = std::move(read->files);
        first->children = std::move(read->children);
        for (Node *child : first->children)
            child->parent = first;
        first->sorted = read->sorted;
        first->unreadable = read->unreadable;
        first->leftOut = false;
        first->sameAs = nullptr;
        read->files = {};
        read->children = {};
        read->leftOut = true;
    }
}

// The folders in tree order, each folder's files behind the ones before, each file given
// its folder's row. The nodes' own lists go as their files move into the listing.
void assemble(Node &root, DirectoryListing &listing)
{
    qsizetype total = 0;
    struct Place {
        Node *node;
        QByteArray path;
        QString shown;
        int depth;
    };
    std::vector<Place> stack{{&root, {}, {}, 0}};
    std::vector<Place> order;
    while (!stack.empty()) {
        Place place = std::move(stack.back());
        stack.pop_back();
        Node &node = *place.node;
        if (node.unreadable) {
            listing.unreadable.append(place.path);
            continue;
        }
        total += node.files.size();
        const std::vector<Node *> children = childrenInOrder(node);
        // Pushed last to first, so the first comes off the stack next.
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            const bool top = place.path.isEmpty();
            stack.push_back({*child, top ? (*child)->name : place.path + '/' + (*child)->name,
                             top ? (*child)->shownName : place.shown + u'/' + (*child)->shownName,
                             place.depth + 1});
        }
        order.push_back(std::move(place));
    }
    listing.mp3Files.reserve(total);
    for (Place &place : order) {
        Node &node = *place.node;
        const quint32 row =
            place.node == &root
                ? 0
                : quint32(listing.folders.add(
                      {std::move(place.path), std::move(place.shown), place.depth}));
        for (ListedFile &file : node.files) {
            file.folder = row;
            listing.mp3Files.append(std::move(file));
        }
        node.files = {};
    }
}

} // namespace

Outcome<DirectoryListing> scanTree(const platform::FileSystem &fileSystem,
                                   const QByteArray &directory, CodePage namesPage, FileKinds kinds,
                                   TreeScanThreads threads)
{
    DirectoryListing listing;
    TreeWalk walk(fileSystem, namesPage, kinds, std::max(1, threads.count));
    if (Outcome<void> read = walk.walk(directory, listing.subdirectories); !read)
        return read.failure();
    std::vector<Node *> twice = walk.metTwice();
    listUnderFirstPath(*walk.root(), twice);
    if (walk.anyEightBit())
        showWaitingEightBitNames(*walk.root(), namesPage);
    sortInNaturalOrder(listing.subdirectories);
    listing.folders = ListedFolders(directory, shownFileName(folderName(directory), namesPage));
    assemble(*walk.root(), listing);
    return listing;
}
