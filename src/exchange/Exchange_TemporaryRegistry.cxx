// Copyright (c) QuorinXDE developers.

#include <Exchange_TemporaryRegistry.hxx>

#include <atomic>

namespace quorin {

namespace {

//! Records nothing: without a program that ends itself early, the objects that made the
//! temporaries remove them.
class UnrecordedTemporaries : public Exchange_TemporaryRegistry
{
public:
  void Exclusive (const std::function<void()>& theAction) override { theAction(); }
  void Add (const std::string&) override {}
  void Remove (const std::string&) override {}
};

UnrecordedTemporaries THE_DEFAULT_REGISTRY;

std::atomic<Exchange_TemporaryRegistry*> THE_REGISTRY {&THE_DEFAULT_REGISTRY};

} // namespace

Exchange_TemporaryRegistry& Exchange_TemporaryRegistry::Current()
{
  return *THE_REGISTRY.load();
}

void Exchange_TemporaryRegistry::SetCurrent (Exchange_TemporaryRegistry* theRegistry)
{
  THE_REGISTRY.store (theRegistry != nullptr ? theRegistry : &THE_DEFAULT_REGISTRY);
}

} // namespace quorin
