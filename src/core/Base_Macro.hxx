// Copyright (c) QuorinXDE developers.

#ifndef Base_Macro_HeaderFile
#define Base_Macro_HeaderFile

//! Marks the exported interface of the QuorinCore library; everything else is hidden.
#if defined(_WIN32)
  #if defined(QUORINCORE_BUILDING)
    #define QuorinCore_EXPORT __declspec(dllexport)
  #else
    #define QuorinCore_EXPORT __declspec(dllimport)
  #endif
#else
  #define QuorinCore_EXPORT __attribute__ ((visibility ("default")))
#endif

#endif
