// SPDX-License-Identifier: GPL-3.0-or-later
// The folder walk of the gesture search.
#include "gesture_search.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include "errors.h"
#include "gesture_file.h"
#include "posix_folder.h"

namespace mimecraft {

namespace {

bool endsWithVpa(const std::string &name)
{
    if (name.size() < 4)
        return false;
    std::string tail = name.substr(name.size() - 4);
    for (char &c : tail)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return tail == ".vpa";
}

std::string joinPath(const std::string &folder, const std::string &name)
{
    if (!folder.empty() && folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

std::string description(int errnoValue, const std::string &path)
{
    std::string text = errorFromErrno(errnoValue, path).description();
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z'
        && !(text.size() > 1 && text[1] >= 'A' && text[1] <= 'Z'))
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

class Search {
public:
    explicit Search(const GestureSearchOptions &options)
        : options_(options)
    {}

    std::vector<FoundGesture> lines;

    void searchFolder(const std::string &path)
    {
        posix::EntryIdentity id;
        if (const int err = posix::identityOf(path, id)) {
            addFolderProblem(path, {ProblemKind::Unreadable,
                                    "the folder can't be read: " + description(err, path)});
            return;
        }
        if (id.type != posix::EntryType::Directory) {
            addFolderProblem(path, {ProblemKind::Unreadable, "it is not a folder"});
            return;
        }
        walk(path, id);
    }

private:
    const GestureSearchOptions &options_;
    SearchProgress progress_;
    std::vector<std::pair<posix::EntryIdentity, std::string>> ancestors_;
    std::vector<posix::EntryIdentity> visited_;

    bool stopped() const { return options_.stop && options_.stop->load(std::memory_order_relaxed); }

    void report()
    {
        if (options_.progress)
            options_.progress(progress_);
    }

    void add(FoundGesture line)
    {
        if (line.isGesture)
            ++progress_.found;
        if (options_.found)
            options_.found(line);
        lines.push_back(std::move(line));
    }

    void addFolderProblem(const std::string &path, GestureProblem problem)
    {
        FoundGesture line;
        line.path = path;
        line.isFolder = true;
        line.problems.push_back(std::move(problem));
        add(std::move(line));
    }

    void walk(const std::string &path, const posix::EntryIdentity &id)
    {
        for (const auto &[ancestor, ancestorPath] : ancestors_) {
            if (ancestor.sameEntry(id)) {
                addFolderProblem(path, {ProblemKind::LinkLoop,
                                        "a link loop: this folder leads back to " + ancestorPath});
                return;
            }
        }
        // A folder reached again by another link has been searched.
        if (std::any_of(visited_.begin(), visited_.end(),
                        [&](const posix::EntryIdentity &v) { return v.sameEntry(id); }))
            return;
        visited_.push_back(id);

        std::vector<std::string> names;
        if (const int err = posix::listFolder(path, names)) {
            addFolderProblem(path, {ProblemKind::Unreadable,
                                    "the folder can't be read: " + description(err, path)});
            return;
        }
        ++progress_.folders;
        progress_.folder = path;
        report();
        std::sort(names.begin(), names.end());
        ancestors_.emplace_back(id, path);
        for (const std::string &name : names) {
            if (stopped())
                break;
            const std::string child = joinPath(path, name);
            posix::EntryIdentity childId;
            if (const int err = posix::identityOf(child, childId)) {
                if (err == ELOOP)
                    addFolderProblem(child,
                                     {ProblemKind::LinkLoop, "the link leads round in a loop"});
                else if (err != ENOENT && endsWithVpa(name))
                    addFile(child, {ProblemKind::Unreadable,
                                    "it can't be read: " + description(err, child)});
                continue;
            }
            if (childId.type == posix::EntryType::Regular) {
                lookAt(child, name);
                if (++progress_.files % std::max<std::size_t>(options_.progressEvery, 1) == 0)
                    report();
            } else if (childId.type == posix::EntryType::Directory) {
                walk(child, childId);
                progress_.folder = path;
            }
        }
        ancestors_.pop_back();
    }

    void addFile(const std::string &path, GestureProblem problem)
    {
        FoundGesture line;
        line.path = path;
        line.problems.push_back(std::move(problem));
        add(std::move(line));
    }

    void lookAt(const std::string &path, const std::string &name)
    {
        FoundGesture line;
        line.path = path;
        try {
            const std::optional<Bytes> image = readGestureImage(path);
            if (!image) {
                if (!endsWithVpa(name))
                    return;
                line.size = fileLength(path);
                line.problems = checkGesture({});
                add(std::move(line));
                return;
            }
            line.isGesture = true;
            line.size = image->size();
            line.problems = checkGesture(*image);
            try {
                if (const std::optional<GestureView> view = ParseGestureView(*image)) {
                    line.tagLine = view->TagLine;
                    line.button.assign(view->ButtonGif.begin(), view->ButtonGif.end());
                }
            } catch (const MimeError &) {
                // Cut short before its tag line or button: the problems say so.
            }
        } catch (const GestureTooBigError &) {
            line.isGesture = true;
            try {
                line.size = fileLength(path);
            } catch (const MimeError &) {
            }
            line.problems = {tooBigProblem()};
        } catch (const MimeError &error) {
            // A file that can't be read is of interest only when named as a
            // gesture.
            if (!endsWithVpa(name))
                return;
            line.problems = {{ProblemKind::Unreadable, "it can't be read: " + error.description()}};
        }
        add(std::move(line));
    }
};

} // namespace

std::vector<FoundGesture> searchGestures(const std::string &folder,
                                         const GestureSearchOptions &options)
{
    Search search(options);
    search.searchFolder(folder);
    std::stable_sort(search.lines.begin(), search.lines.end(),
                     [](const FoundGesture &a, const FoundGesture &b) { return a.path < b.path; });
    return std::move(search.lines);
}

} // namespace mimecraft
