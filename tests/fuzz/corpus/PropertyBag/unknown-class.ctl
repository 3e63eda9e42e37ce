Begin No.Such grdX
End
