// Copyright (c) QuorinXDE developers.

#ifndef Exchange_InputCheck_HeaderFile
#define Exchange_InputCheck_HeaderFile

#include <Exchange_Format.hxx>
#include <Exchange_Input.hxx>

namespace quorin {

//! Refuses an input that Open CASCADE's readers would crash on, never return from, or read
//! silently short. Its storage readers do not check what they are given: a binary reader
//! given text crashes, and the XML reader given a few bytes of a header does not return. An
//! IGES file cut short still reads, silently losing what was cut.
class Exchange_InputCheck
{
public:
  //! Checks the input before it is read in the format.
  //! @throw Exchange_Failure (input failed) naming the input and what is wrong with it
  static void Check (const Exchange_Input& theInput, Exchange_Format theFormat);

  Exchange_InputCheck() = delete;
};

} // namespace quorin

#endif
