#pragma once

#include <alsa/asoundlib.h>

namespace blackjack::platform {

// The part of alsa-lib the tones use, loaded from libasound.so.2 the first time a device is
// asked for: a game with `--sound bell` or `--sound off` never maps the library, and one
// built with ALSA still runs (ringing the terminal bell) where the library is not installed.
// Only the header is needed to build; each entry has the type the header declares.
struct AlsaLibrary {
  decltype(&snd_lib_error_set_handler) errorSetHandler;
  decltype(&snd_pcm_open) open;
  decltype(&snd_pcm_close) close;
  decltype(&snd_pcm_type) type;
  decltype(&snd_pcm_nonblock) nonblock;
  decltype(&snd_pcm_drain) drain;
  decltype(&snd_pcm_avail_update) availUpdate;
  decltype(&snd_pcm_recover) recover;
  decltype(&snd_pcm_writei) writei;
  decltype(&snd_pcm_hw_params_malloc) hwMalloc;
  decltype(&snd_pcm_hw_params_free) hwFree;
  decltype(&snd_pcm_hw_params_any) hwAny;
  decltype(&snd_pcm_hw_params_set_access) hwSetAccess;
  decltype(&snd_pcm_hw_params_set_format) hwSetFormat;
  decltype(&snd_pcm_hw_params_set_channels_near) hwSetChannelsNear;
  decltype(&snd_pcm_hw_params_set_rate_near) hwSetRateNear;
  decltype(&snd_pcm_hw_params_set_buffer_time_near) hwSetBufferTimeNear;
  decltype(&snd_pcm_hw_params) hwApply;
  decltype(&snd_pcm_sw_params_malloc) swMalloc;
  decltype(&snd_pcm_sw_params_free) swFree;
  decltype(&snd_pcm_sw_params_current) swCurrent;
  decltype(&snd_pcm_sw_params_set_start_threshold) swSetStartThreshold;
  decltype(&snd_pcm_sw_params) swApply;
};

// The library, loaded once and kept for the rest of the program; nullptr where it cannot be
// loaded or lacks one of the entries.
const AlsaLibrary* alsaLibrary();

}  // namespace blackjack::platform
