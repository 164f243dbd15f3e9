// The advertising kit the game drives directly (floating ad unit and its asset
// download), seen as an interface with a logging no-op default.
//
// Owns: the default kit and the pointer to the installed one.
// Depends on: engine/log.h.
//
// On a phone the vendor's native wrapper implements this; on the desktop the desktop
// host installs a recording kit. Game thread only.
#pragma once

#include <functional>
#include <string>

namespace host {

/// The advertising kit's calls; the default implementation only logs.
class AdvertisingKit {
 public:
  /// Receives the kit's event numbers (0 and 2 mean its asset folder became active).
  using EventCallback = std::function<void(int event)>;
  /// Receives the asset download progress, in percent.
  using ProgressCallback = std::function<void(float progress)>;

  virtual ~AdvertisingKit() = default;
  /// Starts the kit; it later reports events and progress through the callbacks, on the
  /// game thread. The default only logs.
  virtual void initialize(EventCallback onEvent, ProgressCallback onProgress);
  /// Shows the floating ad unit `unitName` (the game uses "float-1223"). Default: logs.
  virtual void fetchAdHead(const std::string& unitName);
  /// Removes the floating ad unit. Default: logs.
  virtual void removeAdHead();
  /// The folder of the kit's downloaded assets, to put first in the search paths on
  /// events 0 and 2. Default: empty (none).
  virtual std::string activeAssetFolder() const;
};

/// The installed kit, or the logging default. The reference is valid until the next install.
AdvertisingKit& advertisingKit();
/// Installs `kit` (not owned; it must outlive its installation). Null restores the default.
void setAdvertisingKit(AdvertisingKit* kit);

}  // namespace host
