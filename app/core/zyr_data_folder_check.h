// Whether the wallet's data folder is its user's alone, checked as ssh checks its own folder.
//
// Another user who owns the data folder, or may write into it or into a folder above it
// (a group-writable ~/.local/share under umask 002), can swap the folder or what it holds
// (address book, sites, sessions, the instance lock) while the wallet runs. So before
// anything is made there, each of these folders that exists must belong to this user (a
// folder above the data folder may also belong to root) and be writable by no one else (a
// folder above it may be a sticky one, such as /tmp):
// - the data folder itself ("<documents>/Vorteline-Wallet");
// - the documents folder it is in (what ZYR_DOCUMENTS_DIR names, when set);
// - when that is inside the home folder, every folder between it and the home folder.
// Folders that are not there yet are made by the program, 0700, in the nearest folder above
// that is there: that one is checked as a folder above the data folder. Inside the home folder (the
// home folder itself included) every folder is this user's: a start as root with another
// user's HOME (what sudo -E keeps) is refused before root makes anything of its own there.
#pragma once

#include <QString>
#include <QStringList>

namespace Zyr {

// The folders to check, the outermost first, for the data folder `storage` in the documents
// folder `documents` and the home folder `home`.
QStringList dataFolderChain(const QString& storage, const QString& documents, const QString& home);

// Empty when each folder of `chain` that exists is this user's and writable by it alone;
// otherwise a text for the user naming the first that is not and what to change. With a
// `home`, that folder and every folder of the walk inside it must be this user's (root's will
// not do), and so must the folders of `beside` that are inside it (the configuration and cache
// folders the program writes besides; outside it they are checked as folders above the data
// folder). A folder that cannot be examined is not a pass: its
// text says why.
QString dataFolderOwnershipProblem(const QStringList& chain, const QString& home = QString(),
                                   const QStringList& beside = QStringList());

// The check for this run's data folder, documents folder and home folder.
QString dataFolderOwnershipProblem();

}  // namespace Zyr
