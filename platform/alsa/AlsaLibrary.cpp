#include "platform/alsa/AlsaLibrary.h"

#include <dlfcn.h>

namespace blackjack::platform {

namespace {

// Binds `entry` to the library's symbol `name`; false where it has none.
template <typename Function>
bool bind(void* handle, const char* name, Function& entry) {
  void* symbol = dlsym(handle, name);
  entry = reinterpret_cast<Function>(symbol);
  return symbol != nullptr;
}

bool load(AlsaLibrary& lib) {
  // The soname the ALSA runtime package installs; the unversioned name is the -dev package's.
  void* handle = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return false;
  const bool complete =
      bind(handle, "snd_lib_error_set_handler", lib.errorSetHandler) &&
      bind(handle, "snd_pcm_open", lib.open) && bind(handle, "snd_pcm_close", lib.close) &&
      bind(handle, "snd_pcm_type", lib.type) && bind(handle, "snd_pcm_nonblock", lib.nonblock) &&
      bind(handle, "snd_pcm_drain", lib.drain) &&
      bind(handle, "snd_pcm_avail_update", lib.availUpdate) &&
      bind(handle, "snd_pcm_recover", lib.recover) && bind(handle, "snd_pcm_writei", lib.writei) &&
      bind(handle, "snd_pcm_hw_params_malloc", lib.hwMalloc) &&
      bind(handle, "snd_pcm_hw_params_free", lib.hwFree) &&
      bind(handle, "snd_pcm_hw_params_any", lib.hwAny) &&
      bind(handle, "snd_pcm_hw_params_set_access", lib.hwSetAccess) &&
      bind(handle, "snd_pcm_hw_params_set_format", lib.hwSetFormat) &&
      bind(handle, "snd_pcm_hw_params_set_channels_near", lib.hwSetChannelsNear) &&
      bind(handle, "snd_pcm_hw_params_set_rate_near", lib.hwSetRateNear) &&
      bind(handle, "snd_pcm_hw_params_set_buffer_time_near", lib.hwSetBufferTimeNear) &&
      bind(handle, "snd_pcm_hw_params", lib.hwApply) &&
      bind(handle, "snd_pcm_sw_params_malloc", lib.swMalloc) &&
      bind(handle, "snd_pcm_sw_params_free", lib.swFree) &&
      bind(handle, "snd_pcm_sw_params_current", lib.swCurrent) &&
      bind(handle, "snd_pcm_sw_params_set_start_threshold", lib.swSetStartThreshold) &&
      bind(handle, "snd_pcm_sw_params", lib.swApply);
  // A library without every entry is not the one the game was built for: it is let go.
  if (!complete) dlclose(handle);
  return complete;
}

}  // namespace

const AlsaLibrary* alsaLibrary() {
  static AlsaLibrary lib{};
  static const bool loaded = load(lib);
  return loaded ? &lib : nullptr;
}

}  // namespace blackjack::platform
