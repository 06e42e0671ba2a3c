// Reading a file's identity and telling what changed between two readings.
#include "app/file_identity.h"

#include <sys/stat.h>

namespace tablorn {

FileIdentity IdentityOf(const std::string& path) {
  struct stat st;
  FileIdentity identity;
  if (::stat(path.c_str(), &st) != 0) return identity;
  identity.exists = true;
  identity.device = st.st_dev;
  identity.inode = st.st_ino;
  identity.size = st.st_size;
  identity.modifiedSeconds = st.st_mtim.tv_sec;
  identity.modifiedNanoseconds = st.st_mtim.tv_nsec;
  return identity;
}

std::string DescribeChange(const FileIdentity& before, const FileIdentity& after) {
  // A path that named no file before (a driver may take it for something
  // else) has nothing to compare.
  if (!before.exists) return {};
  if (!after.exists) return "it was removed";
  if (before.device != after.device || before.inode != after.inode) return "it was replaced by another file";
  if (before.size != after.size) {
    return "its size went from " + std::to_string(before.size) + " to " + std::to_string(after.size) + " bytes";
  }
  if (before.modifiedSeconds != after.modifiedSeconds || before.modifiedNanoseconds != after.modifiedNanoseconds) {
    return "it was written to";
  }
  return {};
}

bool SameFile(const std::string& a, const std::string& b) {
  const FileIdentity first = IdentityOf(a);
  const FileIdentity second = IdentityOf(b);
  return first.exists && second.exists && first.device == second.device && first.inode == second.inode;
}

}  // namespace tablorn
