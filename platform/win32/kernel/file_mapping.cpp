/*
 * Implements Win32 file mappings with POSIX shared memory for named ones and memfd for unnamed
 * ones. Creating or opening yields a descriptor, wrapped in a MappingObject and entered in the
 * process's handle table. MapViewOfFile looks that object up, checks access and range, maps the
 * memory and records the view by its base address. Handles and views share ownership of the
 * object, and the last of them to go closes the descriptor and gives up its use of the name. One
 * mutex guards the names and another the views.
 */
#include "platform/win32/kernel/file_mapping.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include "platform/win32/kernel/errors.h"
#include "platform/win32/kernel/kernel_object.h"
#include "platform/win32/kernel/mapping_name.h"

namespace {

using win32_internal::KernelObject;

// Names of the shared-memory objects this process created, with the number
// of its mapping objects that use each; a name is removed when that number
// drops to 0 or the process exits. The mutex also serialises creating,
// opening and removing names, so that no open races with a removal.
class CreatedNames {
 public:
  std::mutex& Mutex() { return mutex_; }

  // With the mutex held.
  void AddLocked(const std::string& name) {
    // Registered once, with the first name, so a process that creates no named mapping installs no
    // handler.
    if (!exitHandlerInstalled_) {
      std::atexit([] { Instance().RemoveAllAtExit(); });
      exitHandlerInstalled_ = true;
    }
    // A new entry starts with 0 users, so creating a name gives 1, and opening it again in this
    // process gives 2.
    Entry& entry = names_[name];
    entry.creator = getpid();
    ++entry.users;
  }
  bool ContainsLocked(const std::string& name) const { return names_.count(name) != 0; }

  // With two handles on one name, the first release leaves 1 user and the name stays; the second
  // reaches 0 and unlinks it. Unlinking removes only the name: open descriptors and mapped views
  // keep working.
  void Release(const std::string& name) {
    std::lock_guard lock(mutex_);
    const auto it = names_.find(name);
    // The name may already be gone when a mapping ends after RemoveAllAtExit has emptied the map.
    if (it == names_.end() || --it->second.users > 0) return;
    if (it->second.creator == getpid()) shm_unlink(name.c_str());
    names_.erase(it);
  }

  static CreatedNames& Instance() {
    // Never destroyed: mapping objects may end after the exit handlers ran.
    static auto* names = new CreatedNames;
    return *names;
  }

 private:
  struct Entry {
    pid_t creator = 0;  // a forked child does not own its parent's names
    int users = 0;
  };

  // Needed because the handle table is never destroyed: mappings with handles still open at exit
  // do not reach Release. A process that ends without running its exit handlers skips this step.
  void RemoveAllAtExit() {
    std::lock_guard lock(mutex_);
    for (const auto& [name, entry] : names_) {
      if (entry.creator == getpid()) shm_unlink(name.c_str());
    }
    names_.clear();
  }

  std::mutex mutex_;
  std::map<std::string, Entry> names_;
  bool exitHandlerInstalled_ = false;
};

// Its fields never change after construction, so threads can read them without a lock. The
// writable flag is the access limit of the handle: a newly created mapping has a read-write
// descriptor even when PAGE_READONLY was asked for.
class MappingObject : public KernelObject {
 public:
  // `createdName`: the shared-memory name when this process created it, else
  // empty (the name is then not this object's to remove).
  MappingObject(int fd, bool writable, std::string createdName)
      : fd_(fd), writable_(writable), createdName_(std::move(createdName)) {}
  ~MappingObject() override {
    close(fd_);
    // Release locks the names mutex, which is not recursive, so the last reference to a mapping
    // must not be dropped by a thread that holds it.
    if (!createdName_.empty()) CreatedNames::Instance().Release(createdName_);
  }

  int Fd() const { return fd_; }
  bool Writable() const { return writable_; }

 private:
  const int fd_;
  const bool writable_;
  const std::string createdName_;
};

struct View {
  // Kept because munmap needs the length, while UnmapViewOfFile receives only the address.
  std::size_t bytes;
  std::shared_ptr<MappingObject> mapping;  // a view keeps its mapping alive
};

struct Views {
  std::mutex mutex;
  // Keyed by the exact base address; an address inside a view is not found.
  std::map<std::uintptr_t, View> byBase;
};

Views& AllViews() {
  static auto* views = new Views;
  return *views;
}

DWORD ErrorFromErrno(int error) {
  switch (error) {
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
      return ERROR_ACCESS_DENIED;
    case ENOSPC:
    case EFBIG:
      return ERROR_COMMITMENT_LIMIT;
    default:
      return ERROR_NOT_ENOUGH_MEMORY;
  }
}

HANDLE Fail(DWORD error) {
  SetLastError(error);
  return nullptr;
}

HANDLE InsertMapping(int fd, bool writable, std::string createdName) {
  return win32_internal::InsertKernelObject(std::make_shared<MappingObject>(fd, writable, std::move(createdName)));
}

// Opens an existing object (with CreatedNames' mutex held); counts it as a
// user when this process created the name.
HANDLE OpenExistingLocked(const std::string& name, bool writable) {
  const int fd = shm_open(name.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC, 0);
  if (fd < 0) return Fail(ErrorFromErrno(errno));
  CreatedNames& created = CreatedNames::Instance();
  const bool ours = created.ContainsLocked(name);
  // Each handle opened here counts as a user of its own. Without this, closing the first handle
  // would remove the name while the second is still open.
  if (ours) created.AddLocked(name);
  return InsertMapping(fd, writable, ours ? name : std::string());
}

HANDLE CreateAnonymous(std::uint64_t size, bool writable) {
  // The string is only a label for diagnostics; several mappings may carry it at once.
  const int fd = memfd_create("file-mapping", MFD_CLOEXEC);
  if (fd < 0) return Fail(ErrorFromErrno(errno));
  // Sets the file's size and reserves its storage now, so that a shortage shows up here and not as
  // a fault on a later write. posix_fallocate returns the error number and does not set errno.
  if (const int error = posix_fallocate(fd, 0, static_cast<off_t>(size)); error != 0) {
    close(fd);
    return Fail(ErrorFromErrno(error));
  }
  SetLastError(ERROR_SUCCESS);
  return InsertMapping(fd, writable, std::string());
}

}  // namespace

HANDLE CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protect, DWORD maximumSizeHigh,
                          DWORD maximumSizeLow, LPCWSTR name) {
  if (file != INVALID_HANDLE_VALUE) return Fail(ERROR_INVALID_HANDLE);
  const DWORD protection = protect & ~SEC_COMMIT;
  if (protection != PAGE_READWRITE && protection != PAGE_READONLY) return Fail(ERROR_INVALID_PARAMETER);
  // High 1 and low 0x10 give 0x100000010. The limit below keeps the size valid for the signed
  // off_t.
  const std::uint64_t size = (static_cast<std::uint64_t>(maximumSizeHigh) << 32) | maximumSizeLow;
  if (size == 0 || size > static_cast<std::uint64_t>(INT64_MAX)) return Fail(ERROR_INVALID_PARAMETER);
  const bool writable = protection == PAGE_READWRITE;
  if (name == nullptr) return CreateAnonymous(size, writable);

  const auto shmName = win32_internal::SharedMemoryNameFor(name);
  if (!shmName) return Fail(ERROR_INVALID_NAME);
  CreatedNames& created = CreatedNames::Instance();
  std::lock_guard lock(created.Mutex());
  // O_EXCL makes creation atomic between processes, which the mutex cannot do: one caller creates
  // the name, and the others get EEXIST and open it.
  const int fd = shm_open(shmName->c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno != EEXIST) return Fail(ErrorFromErrno(errno));
    const HANDLE existing = OpenExistingLocked(*shmName, writable);
    // The open can fail if the creating process removed the name in between; its error code then
    // stands.
    if (existing != nullptr) SetLastError(ERROR_ALREADY_EXISTS);
    return existing;
  }
  if (const int error = posix_fallocate(fd, 0, static_cast<off_t>(size)); error != 0) {
    // The name is not registered yet, so neither Release nor the exit handler would remove it.
    shm_unlink(shmName->c_str());
    close(fd);
    return Fail(ErrorFromErrno(error));
  }
  created.AddLocked(*shmName);
  SetLastError(ERROR_SUCCESS);
  return InsertMapping(fd, writable, *shmName);
}

HANDLE OpenFileMappingW(DWORD desiredAccess, BOOL, LPCWSTR name) {
  if (name == nullptr || (desiredAccess & (FILE_MAP_READ | FILE_MAP_WRITE)) == 0) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  const auto shmName = win32_internal::SharedMemoryNameFor(name);
  if (!shmName) return Fail(ERROR_INVALID_NAME);
  std::lock_guard lock(CreatedNames::Instance().Mutex());
  return OpenExistingLocked(*shmName, (desiredAccess & FILE_MAP_WRITE) != 0);
}

LPVOID MapViewOfFile(HANDLE mapping, DWORD desiredAccess, DWORD fileOffsetHigh, DWORD fileOffsetLow, SIZE_T bytes) {
  // The shared pointer keeps the descriptor open even if another thread closes the handle during
  // this call.
  const auto object = win32_internal::FindKernelObjectOf<MappingObject>(mapping);
  if (!object) return Fail(ERROR_INVALID_HANDLE);
  const bool write = (desiredAccess & FILE_MAP_WRITE) != 0;
  if ((desiredAccess & (FILE_MAP_READ | FILE_MAP_WRITE)) == 0) return Fail(ERROR_INVALID_PARAMETER);
  if (write && !object->Writable()) return Fail(ERROR_ACCESS_DENIED);
  const std::uint64_t offset = (static_cast<std::uint64_t>(fileOffsetHigh) << 32) | fileOffsetLow;
  if (offset % kAllocationGranularity != 0) return Fail(ERROR_MAPPED_ALIGNMENT);
  struct stat status {};
  // The size comes from the descriptor because a mapping opened by name does not know the size it
  // was created with.
  if (fstat(object->Fd(), &status) != 0) return Fail(ErrorFromErrno(errno));
  const auto size = static_cast<std::uint64_t>(status.st_size);
  // Must come before the subtractions below, which would wrap around for an offset past the end.
  if (offset >= size) return Fail(ERROR_ACCESS_DENIED);
  if (bytes == 0) bytes = static_cast<SIZE_T>(size - offset);
  // Compared by subtraction, since offset + bytes could overflow. With size 0x18000 and offset
  // 0x10000, 0 bytes becomes 0x8000 and a request for 0x9000 is refused.
  if (bytes > size - offset) return Fail(ERROR_ACCESS_DENIED);

  void* base = mmap(nullptr, bytes, write ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED, object->Fd(),
                    static_cast<off_t>(offset));
  if (base == MAP_FAILED) return Fail(ErrorFromErrno(errno));
  Views& views = AllViews();
  std::lock_guard lock(views.mutex);
  views.byBase.emplace(reinterpret_cast<std::uintptr_t>(base), View{bytes, object});
  return base;
}

BOOL UnmapViewOfFile(LPCVOID base) {
  // Declared before the lock guard and so destroyed after it: the mapping's destructor may take
  // the names mutex, and does so without the views mutex held.
  std::shared_ptr<MappingObject> mapping;  // released after the lock
  Views& views = AllViews();
  std::lock_guard lock(views.mutex);
  const auto it = views.byBase.find(reinterpret_cast<std::uintptr_t>(base));
  if (it == views.byBase.end()) {
    SetLastError(ERROR_INVALID_ADDRESS);
    return FALSE;
  }
  // Unmapped and erased under one lock. Another thread may get the same address from mmap at once,
  // but it can record its view only after the old entry is gone.
  munmap(const_cast<void*>(base), it->second.bytes);
  mapping = std::move(it->second.mapping);
  views.byBase.erase(it);
  return TRUE;
}
