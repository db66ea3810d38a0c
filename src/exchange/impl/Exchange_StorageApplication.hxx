// Copyright (c) QuorinXDE developers.

#ifndef Exchange_StorageApplication_HeaderFile
#define Exchange_StorageApplication_HeaderFile

#include <PCDM_ReaderStatus.hxx>
#include <PCDM_StoreStatus.hxx>
#include <TDocStd_Application.hxx>

#include <string>

namespace quorin {

//! The process-wide XCAF application as the library's reads and writes of XBF and XML use
//! it, and what its statuses mean.
class Exchange_StorageApplication
{
public:
  //! The application, able to read and write both storage formats, its messenger silenced
  //! (its drivers would report on standard output; the library reports in its reports).
  //! Its storage drivers are kept for the rest of the process, never destroyed: a reader
  //! whose read failed, or a writer whose write was broken off, keeps in its relocation
  //! table the attributes it had met, which point into a dropped document; destroying it
  //! with the application at exit would throw from a destructor and abort.
  static opencascade::handle<TDocStd_Application> Get();

  //! Why a read failed, in a few words.
  static std::string ReaderStatusText (PCDM_ReaderStatus theStatus);

  //! Why a write failed, in a few words.
  static std::string StoreStatusText (PCDM_StoreStatus theStatus);

  Exchange_StorageApplication() = delete;
};

} // namespace quorin

#endif
