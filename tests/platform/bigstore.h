#pragma once

#include "platform/registrystore.h"

namespace bw::test {

// A store of `values` values of every type over many keys, the same on every call: the kill
// test and its helper build it independently and compare the file against it.
platform::RegistryStore makeBigStore(int values);

} // namespace bw::test
