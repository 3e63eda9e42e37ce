Begin ORVEXDataGrid.DataGrid DataGrid1
   Cols = Long 2000000000
End
