// SPDX-License-Identifier: GPL-3.0-or-later
// CommonDialog1: the window's one file dialog, its persistent properties and
// the conversion of its filter text to Qt's form.
#include <QFileInfo>
#include <QStringList>

#include "platform/platform.h"
#include "platform/translation.h"

namespace mimecraft {

std::optional<QString> CommonDialog::showOpen(QWidget *parent)
{
    return show(FileDialogRequest::Kind::Open, parent);
}

std::optional<QString> CommonDialog::showSave(QWidget *parent)
{
    return show(FileDialogRequest::Kind::Save, parent);
}

std::optional<QString> CommonDialog::show(FileDialogRequest::Kind kind, QWidget *parent)
{
    FileDialogRequest request;
    request.kind = kind;
    request.title = dialogText(DialogTitle);
    request.nameFilter = qtNameFilter(dialogText(Filter));
    request.initialFolder = InitDir;
    request.fileName = FileName;
    request.mustExist = (Flags & FlagFileMustExist) != 0;
    request.confirmOverwrite = (Flags & FlagOverwritePrompt) != 0;

    const QString chosen = backend_.ask(request, parent);
    if (chosen.isEmpty()) {
        FileName.clear();
        FileTitle.clear();
        return std::nullopt;
    }
    FileName = chosen;
    FileTitle = QFileInfo(chosen).fileName();
    return chosen;
}

QString CommonDialog::qtNameFilter(const QString &filter)
{
    // The text is a list "description|patterns|description|patterns|...",
    // patterns separated by ";". Qt takes a filter's patterns from the
    // parenthesised group at its end, so that group is added when the
    // description doesn't already end with exactly these patterns.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &p : patterns)
            p = p.trimmed();
        patterns.removeAll(QString());
        if (patterns.isEmpty())
            continue;
        const QString patternText = patterns.join(QLatin1Char(' '));
        if (description.isEmpty())
            filters.append(patternText);
        else if (description.endsWith(QLatin1Char('(') + patternText + QLatin1Char(')')))
            filters.append(description);
        else
            filters.append(description + QStringLiteral(" (") + patternText + QLatin1Char(')'));
    }
    return filters.join(QStringLiteral(";;"));
}

} // namespace mimecraft
