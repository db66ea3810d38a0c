// Copyright (c) QuorinXDE developers.

#include <Base_SharedObject.hxx>

#include <impl/Base_Arena.hxx>

#include <cstdlib>
#include <new>

namespace quorin {
namespace internal {

namespace {

//! Each object is preceded by the arena it was made in, null for the heap; the header keeps
//! the object aligned for any fundamental type.
constexpr size_t THE_HEADER_SIZE = alignof (std::max_align_t);

static_assert (sizeof (Base_Arena*) <= THE_HEADER_SIZE, "the header holds the arena");

Base_Arena*& ArenaOf (void* theObject)
{
  return *reinterpret_cast<Base_Arena**> (static_cast<char*> (theObject) - THE_HEADER_SIZE);
}

} // namespace

Base_SharedObject::~Base_SharedObject() = default;

void* Base_SharedObject::operator new (size_t theSize)
{
  void* aBlock = std::malloc (theSize + THE_HEADER_SIZE);
  if (aBlock == nullptr)
  {
    throw std::bad_alloc();
  }
  void* anObject     = static_cast<char*> (aBlock) + THE_HEADER_SIZE;
  ArenaOf (anObject) = nullptr;
  return anObject;
}

void* Base_SharedObject::operator new (size_t theSize, Base_Arena& theArena)
{
  void* anObject     = static_cast<char*> (theArena.Allocate (theSize + THE_HEADER_SIZE)) + THE_HEADER_SIZE;
  ArenaOf (anObject) = &theArena;
  theArena.IncRef();
  return anObject;
}

void Base_SharedObject::operator delete (void* theObject) noexcept
{
  if (theObject == nullptr)
  {
    return;
  }
  Base_Arena* anArena = ArenaOf (theObject);
  if (anArena == nullptr)
  {
    std::free (static_cast<char*> (theObject) - THE_HEADER_SIZE);
  }
  else if (anArena->DecRef())
  {
    delete anArena;
  }
}

void Base_SharedObject::operator delete (void* theObject, Base_Arena&) noexcept
{
  operator delete (theObject);
}

} // namespace internal
} // namespace quorin
