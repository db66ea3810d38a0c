// Copyright (c) QuorinXDE developers.

#ifndef Exchange_Macro_HeaderFile
#define Exchange_Macro_HeaderFile

//! Marks the exported interface of the QuorinExchange library; everything else is hidden.
#if defined(_WIN32)
  #if defined(QUORINEXCHANGE_BUILDING)
    #define QuorinExchange_EXPORT __declspec(dllexport)
  #else
    #define QuorinExchange_EXPORT __declspec(dllimport)
  #endif
#else
  #define QuorinExchange_EXPORT __attribute__ ((visibility ("default")))
#endif

#endif
