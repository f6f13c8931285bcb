#pragma once
#include <QString>

// The program was written for Windows paths ("C:\bkp\sys.txt"). Every such
// path is mapped here, and only here, to a file under the configured drive
// root, matching each folder and file name without regard to letter case.

// The Windows drive, always "C:\".
QString PegaDriveWindows();

// Maps a Windows path to a local one. A path with a drive letter or a leading
// separator lies under the drive root; a relative path lies under the
// program folder. ".." never climbs above either. Existing entries are
// matched case-insensitively; missing ones keep the spelling given.
QString CaminhoLocal(const QString &windowsPath);

// The program folder (setting paths/program_dir, else the executable's folder).
QString PastaPrograma();
