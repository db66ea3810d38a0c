// Copyright (c) QuorinXDE developers.

#ifndef QuorinXDE_Macro_HeaderFile
#define QuorinXDE_Macro_HeaderFile

//! Marks the exported interface of the QuorinXDE library; everything else is hidden.
#if defined(_WIN32)
  #if defined(QUORINXDE_BUILDING)
    #define QuorinXDE_EXPORT __declspec(dllexport)
  #else
    #define QuorinXDE_EXPORT __declspec(dllimport)
  #endif
#else
  #define QuorinXDE_EXPORT __attribute__ ((visibility ("default")))
#endif

#endif
