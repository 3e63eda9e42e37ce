Begin ORVEXDataGrid.DataGrid DataGrid1
   Rows = Long 2000000000
End
