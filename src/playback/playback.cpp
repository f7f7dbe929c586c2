#include "playback/playback.h"

#include "playback/backends.h"
#include "playback/controller.h"
#include "playback/engine/engine.h"
#include "playback/engine/mpg123library.h"
#include "playback/enginebinding.h"

namespace bw::playback {

EngineFactory systemEngineFactory() {
    // Without its decoding library the engine could only refuse every file: no engine, so the
    // user is asked whether to go on without one.
    return []() -> std::unique_ptr<engine::Engine> {
        if (!engine::mpg123Library())
            return nullptr;
        return std::make_unique<engine::Engine>();
    };
}

Playback::Playback(PlaybackContext context) : m_context(std::move(context)) {
    if (!m_context.engineFactory)
        m_context.engineFactory = systemEngineFactory();
    m_binding = std::make_unique<EngineBinding>(*this);
    m_controller = std::make_unique<Controller>(*this);
    m_backends = std::make_unique<Backends>(*this);
}

Playback::~Playback() {
    m_backends.reset();
    m_binding.reset();
    m_controller.reset();
}

} // namespace bw::playback
