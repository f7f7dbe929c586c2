#include "playback/playback.h"

#include "playback/controller.h"
#include "playback/engine/engine.h"
#include "playback/enginebinding.h"

namespace bw::playback {

EngineFactory systemEngineFactory() {
    return [] { return std::make_unique<engine::Engine>(); };
}

Playback::Playback(PlaybackContext context) : m_context(std::move(context)) {
    if (!m_context.engineFactory)
        m_context.engineFactory = systemEngineFactory();
    m_binding = std::make_unique<EngineBinding>(*this);
    m_controller = std::make_unique<Controller>(*this);
}

Playback::~Playback() {
    m_binding.reset();
    m_controller.reset();
}

} // namespace bw::playback
