#pragma once

#include <string>

namespace tablorn {

// The two paths name one existing file: the same device and inode, so that
// another path to it, a hard link or a symbolic link counts too. False when
// either does not exist.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace tablorn
