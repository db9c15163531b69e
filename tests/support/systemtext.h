// What the system says about a file that cannot be opened, as the picture
// messages quote it ("Cannot open file \"...\". <system text>"): Linux's
// strerror text, or Windows's own text, in the language of the system.
#pragma once

#include <string>

enum class OpenFailure {
    MissingFile,    // the folder is there, the file is not
    MissingFolder,  // a folder on the way is missing
    Folder,         // the path names a folder
};

std::string SystemText(OpenFailure failure);
