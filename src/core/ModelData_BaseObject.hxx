// Copyright (c) QuorinXDE developers.

#ifndef ModelData_BaseObject_HeaderFile
#define ModelData_BaseObject_HeaderFile

#include <Base_Handle.hxx>
#include <Base_UTF16String.hxx>

namespace quorin {

//! Base of the model objects: a counted reference to shared data with a name. Copies share
//! the data; a default-constructed object is null, and on a null object setters do nothing
//! and getters give defaults.
class QuorinCore_EXPORT ModelData_BaseObject
{
public:
  //! Tag of the constructors that make a new, empty object.
  enum InitializedTag
  {
    initialized
  };

  //! A null object.
  ModelData_BaseObject() = default;

  bool IsNull() const { return myImpl.IsNull(); }

  //! The name; empty for a null object.
  Base_UTF16String Name() const;

  //! Sets the name; does nothing on a null object.
  void SetName (const Base_UTF16String& theName);

  //! The shared data, which is the identity of the object (hash it with Base_HandleHash).
  const internal::Base_Handle& BaseHandle() const { return myImpl; }

  //! True when both refer to the same shared data (or both are null).
  bool operator== (const ModelData_BaseObject& theOther) const { return myImpl == theOther.myImpl; }
  bool operator!= (const ModelData_BaseObject& theOther) const { return myImpl != theOther.myImpl; }

protected:
  //! Shares the given data, which must derive from the base object's own implementation.
  explicit ModelData_BaseObject (const internal::Base_Handle& theImpl) : myImpl (theImpl) {}

protected:
  internal::Base_Handle myImpl;
};

} // namespace quorin

#endif
