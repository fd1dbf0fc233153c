// SPDX-License-Identifier: GPL-3.0-or-later
// Walking the tree and checking its gestures on every core.
#include "check_tree.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

#include "errors.h"
#include "files.h"
#include "folder_walk.h"
#include "gesture_file.h"
#include "posix_folder.h"

namespace mimecraft {

namespace {

// A file found by the walk.
struct Candidate {
    std::string path;
    bool named = false; // named by the caller rather than found in a folder
};

GestureProblem unreadable(const std::string &what, int errnoValue, const std::string &path)
{
    return {ProblemKind::Unreadable,
            what
                + " can't be read: " + midSentence(errorFromErrno(errnoValue, path).description())};
}

// The walk: folders in name order, depth first, one thread.
class Walker : public FolderWalk {
public:
    std::vector<Candidate> files;
    std::vector<CheckedEntry> entries; // folders and names with problems

    void walkNamed(const std::string &path)
    {
        posix::EntryIdentity id;
        if (const int err = posix::identityOf(path, id)) {
            if (err == ELOOP)
                addProblem(path, {ProblemKind::LinkLoop, "the link leads round in a loop"});
            else
                addProblem(path, unreadable("it", err, path));
            return;
        }
        if (id.type == posix::EntryType::Regular)
            files.push_back({path, true});
        else if (id.type == posix::EntryType::Directory)
            walkFolder(path, id);
        else
            addProblem(path, {ProblemKind::Unreadable, "it is not a file or a folder"});
    }

private:
    void addProblem(const std::string &path, GestureProblem problem)
    {
        entries.push_back({path, {std::move(problem)}});
    }

    void file(std::string path, const std::string &) override
    {
        files.push_back({std::move(path), false});
    }

    void loop(const std::string &path, const std::string &ancestorPath) override
    {
        addProblem(path, {ProblemKind::LinkLoop,
                          "a link loop: this folder leads back to " + ancestorPath});
    }

    void folderUnreadable(const std::string &path, int err) override
    {
        addProblem(path, unreadable("the folder", err, path));
    }

    void entryUnreadable(const std::string &path, const std::string &name, int err) override
    {
        // A dangling link is passed over unless it stands for a gesture.
        if (err == ELOOP)
            addProblem(path, {ProblemKind::LinkLoop, "the link leads round in a loop"});
        else if (err == ENOENT && endsWithVpa(name))
            addProblem(path, {ProblemKind::Unreadable, "the link leads to nothing"});
        else if (err != ENOENT)
            addProblem(path, unreadable("it", err, path));
    }
};

// Reads a file into the thread's buffer (a large one only as far as its first
// bytes unless they are the magic) and checks it. nullopt: a file found in a
// folder that isn't a gesture, passed over.
std::optional<CheckedEntry> checkFile(Candidate &file, Bytes &buffer)
{
    std::vector<GestureProblem> problems;
    try {
        if (const auto image = readGestureImage(file.path, buffer))
            problems = checkGesture(*image);
        else if (file.named || endsWithVpa(file.path))
            problems = checkGesture({}); // not a gesture file
        else
            return std::nullopt;
    } catch (const GestureTooBigError &) {
        problems.push_back(tooBigProblem());
    } catch (const MimeError &error) {
        problems.push_back(
            {ProblemKind::Unreadable, "it can't be read: " + midSentence(error.description())});
    }
    // The path is no longer needed where it was found.
    return CheckedEntry{std::move(file.path), std::move(problems)};
}

std::optional<CheckedEntry> checkFileGuarded(Candidate &file, Bytes &buffer)
{
    try {
        return checkFile(file, buffer);
    } catch (const std::bad_alloc &) {
        return CheckedEntry{file.path,
                            {{ProblemKind::Unreadable, "it can't be checked: out of memory"}}};
    }
}

} // namespace

std::vector<CheckedEntry> checkTree(const std::vector<std::string> &paths,
                                    const CheckTreeOptions &options)
{
    // A path named twice is walked once.
    std::vector<std::string> named;
    for (const std::string &path : paths)
        if (std::find(named.begin(), named.end(), path) == named.end())
            named.push_back(path);

    Walker walker;
    for (const std::string &path : named)
        walker.walkNamed(path);

    // The same file reached by two names given is checked once.
    std::vector<Candidate> &files = walker.files;
    std::stable_sort(files.begin(), files.end(),
                     [](const Candidate &a, const Candidate &b) { return a.path < b.path; });
    files.erase(
        std::unique(files.begin(), files.end(),
                    [](const Candidate &a, const Candidate &b) { return a.path == b.path; }),
        files.end());

    std::vector<std::optional<CheckedEntry>> results(files.size());
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    std::mutex mutex;
    std::condition_variable finished;
    std::size_t running = 0;

    auto work = [&] {
        Bytes buffer; // reused for every file this thread reads
        for (;;) {
            const std::size_t i = next.fetch_add(1);
            if (i >= files.size())
                break;
            results[i] = checkFileGuarded(files[i], buffer);
            done.fetch_add(1);
        }
        const std::lock_guard lock(mutex);
        if (--running == 0)
            finished.notify_all();
    };

    unsigned threads = options.threads != 0 ? options.threads : std::thread::hardware_concurrency();
    threads = std::clamp<unsigned>(threads, 1, unsigned(std::max<std::size_t>(files.size(), 1)));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        {
            const std::lock_guard lock(mutex);
            ++running;
        }
        try {
            pool.emplace_back(work);
        } catch (const std::system_error &) {
            // Fewer threads than asked for: those started do the work.
            const std::lock_guard lock(mutex);
            --running;
            break;
        }
    }
    if (pool.empty()) {
        running = 1;
        work();
    }
    {
        std::unique_lock lock(mutex);
        while (running > 0) {
            finished.wait_for(lock, std::chrono::milliseconds(100));
            if (options.progress && running > 0) {
                lock.unlock();
                options.progress(done.load(), files.size());
                lock.lock();
            }
        }
    }
    for (std::thread &t : pool)
        t.join();

    std::vector<CheckedEntry> entries = std::move(walker.entries);
    for (std::optional<CheckedEntry> &result : results)
        if (result)
            entries.push_back(std::move(*result));
    std::stable_sort(entries.begin(), entries.end(),
                     [](const CheckedEntry &a, const CheckedEntry &b) { return a.path < b.path; });
    return entries;
}

} // namespace mimecraft
