Begin VSFlex7Ctl.VSFlexGrid grd
   Rows = Long x
