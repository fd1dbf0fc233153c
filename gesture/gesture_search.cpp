// SPDX-License-Identifier: GPL-3.0-or-later
// The folder walk of the gesture search.
#include "gesture_search.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include "errors.h"
#include "folder_walk.h"
#include "gesture_file.h"
#include "posix_folder.h"

namespace mimecraft {

namespace {

// Lower-cases the error text so it reads correctly after "can't be read: ".
std::string description(int errnoValue, const std::string &path)
{
    return midSentence(errorFromErrno(errnoValue, path).description());
}

class Search : public FolderWalk {
public:
    explicit Search(const GestureSearchOptions &options)
        : options_(options)
    {}

    std::vector<FoundGesture> lines;

    // The starting path gets its own look because walkFolder needs its identity; a start that
    // isn't a folder gives a single problem line and no walk.
    void searchFolder(const std::string &path)
    {
        posix::EntryIdentity id;
        if (const int err = posix::identityOf(path, id)) {
            folderUnreadable(path, err);
            return;
        }
        if (id.type != posix::EntryType::Directory) {
            addFolderProblem(path, {ProblemKind::Unreadable, "it is not a folder"});
            return;
        }
        walkFolder(path, id);
    }

private:
    const GestureSearchOptions &options_;
    SearchProgress progress_;

    bool stopped() const override
    {
        // The walk reads this before each entry; relaxed order is enough for a flag that only says
        // to stop.
        return options_.stop && options_.stop->load(std::memory_order_relaxed);
    }

    void report()
    {
        if (options_.progress)
            options_.progress(progress_);
    }

    void add(FoundGesture line)
    {
        // Only lines for real gesture files count towards `found`; the callback sees the line
        // before it is moved into `lines`.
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

    void folderListed(const std::string &path) override
    {
        // Only folders that were listed are counted; unreadable ones become problem lines instead.
        ++progress_.folders;
        progress_.folder = path;
        report();
    }

    // Returning to the parent updates the current folder without sending a progress report.
    void backIn(const std::string &path) override { progress_.folder = path; }

    void loop(const std::string &path, const std::string &ancestorPath) override
    {
        addFolderProblem(path, {ProblemKind::LinkLoop,
                                "a link loop: this folder leads back to " + ancestorPath});
    }

    void folderUnreadable(const std::string &path, int err) override
    {
        addFolderProblem(
            path, {ProblemKind::Unreadable, "the folder can't be read: " + description(err, path)});
    }

    void entryUnreadable(const std::string &path, const std::string &name, int err) override
    {
        // A circular link is reported under the link's own path. A dangling link (ENOENT) is
        // dropped, and other errors are reported only for names ending in ".vpa".
        if (err == ELOOP)
            addFolderProblem(path, {ProblemKind::LinkLoop, "the link leads round in a loop"});
        else if (err != ENOENT && endsWithVpa(name))
            addFile(path, {ProblemKind::Unreadable, "it can't be read: " + description(err, path)});
    }

    void file(std::string path, const std::string &name) override
    {
        lookAt(path, name);
        // Every file is counted, gesture or not. A `progressEvery` of 0 is taken as 1; with 100, a
        // report goes out at 100, 200 and so on.
        if (++progress_.files % std::max<std::size_t>(options_.progressEvery, 1) == 0)
            report();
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
            // nullopt means the file doesn't start with the magic.
            const std::optional<Bytes> image = readGestureImage(path);
            if (!image) {
                if (!endsWithVpa(name))
                    return;
                // A ".vpa" name without the magic is checked as empty data, which yields its
                // problems. If `fileLength` throws, the outer catch turns that into an unreadable
                // line.
                line.size = fileLength(path);
                line.problems = checkGesture({});
                add(std::move(line));
                return;
            }
            line.isGesture = true;
            line.size = image->size();
            line.problems = checkGesture(*image);
            try {
                // The image goes out of scope at the end of this try, so the button bytes are
                // copied rather than kept as a view.
                if (const std::optional<GestureView> view = parseGestureView(*image)) {
                    line.tagLine = view->tagLine;
                    line.button.assign(view->buttonGif.begin(), view->buttonGif.end());
                }
            } catch (const MimeError &) {
                // Cut short before its tag line or button: the problems say so.
            }
        } catch (const GestureTooBigError &) {
            // A file that is too big still counts as a gesture; its size is filled in only if its
            // length can be had.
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
            // Here the text is the error's own description, used as it comes.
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
    // The walk sorts names within each folder, but whole paths compare differently: "a-c" sorts
    // before "a/b" because '-' comes before '/'. The stable sort keeps lines with the same path in
    // the order they were found.
    std::stable_sort(search.lines.begin(), search.lines.end(),
                     [](const FoundGesture &a, const FoundGesture &b) { return a.path < b.path; });
    return std::move(search.lines);
}

} // namespace mimecraft
