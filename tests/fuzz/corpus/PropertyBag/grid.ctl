Begin VSFlex7Ctl.VSFlexGrid grdOrders
   Caption = String "Orders \"all\""
   Rows = Long 5
   Flag = Boolean True
   Small = Integer -3
   Tiny = Byte 7
   Ratio = Single 0.5
   Big = Double 1.5
   When = Date 45366.5
   Money = Currency 12345
   Exact = Decimal 12345678901234567890.125
   Nothing = Empty
   Gone = Null
   Object = Nothing
   Font = Font "Tahoma" 11.25 700 0 1 0 0
   Picture = Picture 100 200 1
End
